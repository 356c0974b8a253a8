// The live convergence chart under the canvas: the estimate 16 x inside /
// total as the run goes, against the points on a logarithmic axis, with
// lines at Pi and at where the run's source is expected to settle. The points are thinned to a
// few hundred a decade, and halved whenever they pass a few thousand, so the
// chart never holds more however long the run. The axis of points is
// labelled at whole decades, as many as fit without touching
// (chart-ticks.js), and its grid lines are those labels'. The compare view
// shows several runs in one chart (`runs`), their points told by their
// pages (show).
'use strict';

class ConvergenceChart {
  // `texts`: the axis titles and the series' names in the page's language;
  // `width` in pixels; `runs`, for the compare view, the name and colour of
  // each run shown, else one run whose points come through add.
  constructor(element, texts, width, runs = null) {
    this.runs = runs;
    // Each of `runs` as last shown.
    this.shown = (runs || []).map(() => ({totals: [], estimates: [], longRun: null}));
    this.kMaxPoints = 3000;
    this.kHeight = 240;
    this.step = Math.pow(10, 1 / 400);  // the least ratio between two totals kept
    this.element = element;
    this.longRun = null;
    this.totals = [];
    this.estimates = [];
    this.lastDrawn = 0;
    this.measure = document.createElement('canvas').getContext('2d');
    this.width = width;
    this.build(texts);
  }

  build(texts) {
    if (this.plot) this.plot.destroy();
    const axisFont = '12px sans-serif';
    const decadeSplits = (u, axis, min, max) => {
      this.measure.font = axisFont;
      const [low, high] = this.decades(min, max);
      return chooseDecadeTicks(low, high, u.bbox.width / devicePixelRatio,
                               (text) => this.measure.measureText(text).width)
          .map((e) => 10 ** e);
    };
    this.plot = new uPlot({
      width: this.width,
      height: this.kHeight,
      // Room on the right for half of the last label.
      padding: [12, 24, 0, 0],
      scales: {
        x: {time: false, distr: 3,
            range: (u, min, max) => this.decades(min, max).map((e) => 10 ** e)},
        // Where the estimates settle, 2.33 and 3.14, apart; the first few
        // points, up to 16, run off the top.
        y: {range: [0, 4]},
      },
      legend: {show: true, live: false},
      cursor: {show: false},
      series: [{label: texts.points}, ...this.lines(texts)],
      axes: [
        {stroke: '#bbb', font: axisFont, label: texts.points, labelFont: axisFont,
         grid: {stroke: '#333'}, ticks: {stroke: '#333'}, splits: decadeSplits,
         // Every split chosen is labelled: uPlot would thin a log axis's own.
         filter: (u, splits) => splits,
         values: (u, splits) => splits.map((v) => decadeLabel(Math.round(Math.log10(v))))},
        {stroke: '#bbb', font: axisFont, label: texts.value, labelFont: axisFont,
         grid: {stroke: '#333'}, ticks: {stroke: '#333'}, size: 60},
      ],
    }, this.data(), this.element);
  }

  // The whole decades around the points from `min` to `max`, two at least.
  decades(min, max) {
    const low = Math.max(0, Math.floor(Math.log10(Math.max(min || 1, 1))));
    const high = Math.max(low + 1, Math.ceil(Math.log10(Math.max(max || 10, 1))));
    return [low, high];
  }

  resize(width) {
    this.width = width;
    this.plot.setSize({width, height: this.kHeight});
  }

  // Each run's estimate and long-run line, and Pi.
  lines(texts) {
    const line = (label, stroke, dash) =>
        ({label, stroke, dash, width: dash ? 1 : 1.5, spanGaps: true, points: {show: false}});
    const pi = line(texts.pi, '#5f5', [6, 4]);
    if (!this.runs) {
      return [line(texts.estimate, '#ff5'), pi, line(texts.longRun, '#f5f', [2, 4])];
    }
    return [...this.runs.flatMap(({name, colour}) => [
      line(name, colour), line(texts.runLongRun(name), colour, [2, 4])]), pi];
  }

  data() {
    if (!this.runs) {
      return [this.totals, this.estimates, this.totals.map(() => Math.PI),
              this.totals.map(() => this.longRun)];
    }
    // The runs' totals differ: one axis of them all, each run's estimate
    // where it has one and a gap, spanned, elsewhere.
    const totals = [...new Set(this.shown.flatMap((run) => run.totals))].sort((a, b) => a - b);
    const columns = this.shown.flatMap((run) => {
      const at = new Map(run.totals.map((total, i) => [total, run.estimates[i]]));
      return [totals.map((total) => (at.has(total) ? at.get(total) : null)),
              totals.map(() => run.longRun)];
    });
    return [totals, ...columns, totals.map(() => Math.PI)];
  }

  // The compare view's runs as their pages keep them, in the order of `runs`.
  show(shown) {
    this.shown = shown;
    this.plot.setData(this.data());
  }

  // The estimate at a total; `last` keeps it (in place of a near one) even
  // where thinning would not: the run's last.
  add(total, estimate, last = false) {
    if (!(total > 0) || !Number.isFinite(estimate)) return;
    const previous = this.totals.length === 0 ? 0 : this.totals[this.totals.length - 1];
    if (total <= previous) return;
    if (total < previous * this.step) {
      if (!last) return;
      this.totals.pop();
      this.estimates.pop();
    }
    this.totals.push(total);
    this.estimates.push(estimate);
    if (this.totals.length > this.kMaxPoints) {
      // Every other one, the newest kept; later points need twice the ratio.
      const keep = (_, i, all) => (all.length - 1 - i) % 2 === 0;
      this.totals = this.totals.filter(keep);
      this.estimates = this.estimates.filter(keep);
      this.step *= this.step;
    }
    this.draw(false);
  }

  // At most a few times a second, unless `now`.
  draw(now) {
    const time = performance.now();
    if (!now && time - this.lastDrawn < 250) return;
    this.lastDrawn = time;
    this.plot.setData(this.data());
  }

  // Each run's own, as its source settles.
  setLongRun(value) {
    this.longRun = value;
    this.draw(true);
  }

  clear() {
    this.totals = [];
    this.estimates = [];
    this.step = Math.pow(10, 1 / 400);
    this.draw(true);
  }
}
