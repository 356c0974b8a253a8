// The compare view (?compare): the original, fair and Halton sources from
// the same seed at the same pace, each the whole page's run in a frame of
// its own (?embedded: the screen, its status line and values), and one
// chart of the three estimates with each one's long-run line. The page's
// buttons and keys go to all three frames, each through its own key path.
'use strict';

class CompareView {
  // `parameters`: the page's address; `texts()`: its words now; `place`:
  // the element the frames go before; `chart`: the chart's element;
  // `onState(state, paused, growing)`: told the three runs' state as one.
  constructor({parameters, texts, place, chart, width, onState}) {
    this.kSources = ['original', 'fair', 'halton'];
    this.texts = texts;
    this.onState = onState;
    this.lastDrawn = 0;
    // The parameters as given, for each run to read and, if wrong, to
    // refuse as the page's own run does (a seed and a time of day both
    // given among them). One seed for all three: the one asked for, else
    // this moment's time of day, as the program seeds itself.
    const shared = new URLSearchParams();
    if (!parameters.get('seed') && !parameters.get('time')) {
      shared.set('time', CompareView.timeOfDay(new Date()));
    }
    for (const name of ['seed', 'time', 'points', 'pace', 'path', 'lang']) {
      if (parameters.get(name)) shared.set(name, parameters.get(name));
    }
    // The view again, from the same seed: for the page's "This run" link.
    this.query = new URLSearchParams('compare&' + shared.toString());
    this.frames = this.kSources.map((source) => {
      const frame = document.createElement('iframe');
      const address = new URLSearchParams(shared);
      address.set('source', source);
      frame.src = '?embedded&' + address.toString();
      frame.dataset.source = source;
      return frame;
    });
    this.note = document.createElement('p');
    const frames = document.createElement('div');
    frames.id = 'frames';
    frames.append(...this.frames);
    place.before(this.note, frames);
    this.chart = new ConvergenceChart(chart, texts().chart, width, this.runs());
    this.setTexts();
    this.poll = setInterval(() => this.update(), 250);
  }

  static timeOfDay(date) {
    const two = (n) => String(n).padStart(2, '0');
    return `${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}.` +
        two(Math.floor(date.getMilliseconds() / 10));
  }

  runs() {
    const colours = {original: '#ff5', fair: '#5ff', halton: '#f95'};
    return this.kSources.map((source) => ({name: this.texts().sourceNames[source],
                                            colour: colours[source]}));
  }

  // Each frame's run, once its page has started one.
  pages() {
    return this.frames.map((frame) => frame.contentWindow && frame.contentWindow.pidemo)
        .filter((page) => page && page.state !== 'loading');
  }

  // A key (a keydown event, or an object that reads like one) for all
  // three runs; what they answer, together (PageBridge.pressKey).
  press(event) {
    return this.pages().reduce((taken, page) => taken | page.pressKey(event), 0);
  }

  runAgain() {
    for (const page of this.pages()) page.runAgain();
  }

  // The frames' titles and the chart in the page's language now, and the
  // frames' pages in `language`, once they are there.
  setTexts(language = null) {
    this.note.textContent = this.texts().compareNote;
    this.frames.forEach((frame) => {
      frame.title = this.texts().frameTitle(this.texts().sourceNames[frame.dataset.source]);
      const page = frame.contentWindow && frame.contentWindow.pidemo;
      if (language && page && page.setLanguage) page.setLanguage(language);
    });
    this.chart.runs = this.runs();
    this.chart.build(this.texts().chart);
    this.lastDrawn = 0;
  }

  resize(width) {
    this.chart.resize(width);
  }

  // The frames as tall as their pages, the three states as one, and the
  // chart a few times a second.
  update() {
    for (const frame of this.frames) {
      const page = frame.contentDocument && frame.contentDocument.documentElement;
      if (page && Math.abs(frame.offsetHeight - page.scrollHeight) > 1) {
        frame.style.height = page.scrollHeight + 'px';
      }
    }
    const pages = this.pages();
    if (pages.length < this.frames.length) return;
    const states = pages.map((page) => page.state);
    const state = states.every((s) => s === 'ended') ? 'ended' :
        states.every((s) => s !== 'running') ? 'stopped' : 'running';
    this.onState(state, pages[0].paused(), pages[0].growing());
    if (performance.now() - this.lastDrawn < 500) return;
    this.lastDrawn = performance.now();
    this.chart.show(pages.map((page) => ({totals: page.chart.totals.slice(),
                                          estimates: page.chart.estimates.slice(),
                                          longRun: page.chart.longRun})));
  }

  // What the live region says of the three, in `language`.
  announcement(language) {
    return this.pages().map((page) => {
      const total = page.total();
      return `${this.texts().sourceNames[page.source] || ''} ` + this.texts().announce({
        ...spokenFacts(language, total, total > 0 ? page.estimate() : NaN),
        stopped: page.state === 'stopped',
      });
    }).join('; ');
  }
}
