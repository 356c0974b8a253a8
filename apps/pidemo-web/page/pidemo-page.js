// The page around pidemo-web.wasm: reads the address, starts the run, hands
// it the keys and the buttons' keys, shows its picture at the largest whole
// scale that fits, tells its state underneath and teaches in English or
// Polish. The module draws and tells its run through the bridge
// (page_bridge.js), which hands the news on to the handlers here.
// window.pidemo exposes what a test (or a curious user) reads: the state,
// the panel and the picture. Everything else stays inside this function:
// emscripten's script declares globals of its own (run, abort, ...).
(() => {
'use strict';

const canvas = document.getElementById('screen');
const statusLine = document.getElementById('status');
const announcer = document.getElementById('announce');
const valuesList = document.getElementById('values');
const againButton = document.getElementById('again');
const stopButton = document.getElementById('stop');
const pauseButton = document.getElementById('pause');
const fullSpeedButton = document.getElementById('full-speed');
const link = document.getElementById('link');
const linkLine = document.getElementById('link-line');
let chart = null;
const parameters = new URLSearchParams(location.search);
// ?compare: three runs in frames of this page, each ?embedded: its screen,
// status line and values alone, its keys those of the page around it.
const comparing = parameters.has('compare');
const embedded = parameters.has('embedded') && window.parent !== window;
let compareView = null;
document.body.classList.toggle('embedded', embedded);
document.body.classList.toggle('comparing', comparing);

// What the run answers about a key (PageBridge.pressKey).
const {kKeptFromBrowser, kScreenshot, kFullScreen} = PageBridge;

// The key each button presses, as a keydown event would give it.
const kControlKeys = {
  stop: {code: 'Space', key: ' '},
  pause: {code: 'Pause', key: 'Pause', altKey: true},
  slower: {code: 'F11', key: 'F11', ctrlKey: true},
  faster: {code: 'F12', key: 'F12', ctrlKey: true},
  // The faster key, which from the growing pace goes at full speed.
  fullSpeed: {code: 'F12', key: 'F12', ctrlKey: true},
  screenshot: {code: 'F5', key: 'F5', ctrlKey: true},
  fullScreen: {code: 'F11', key: 'F11'},
};

// How often the live region tells the points and the estimate.
const kAnnounceMs = 5000;

// The language: ?lang=, else the first of the browser's that the page
// speaks, else English. A wrong ?lang= also ends the run (status 2).
function chosenLanguage() {
  const asked = parameters.get('lang');
  if (asked in kPageTexts) return asked;
  for (const language of navigator.languages || [navigator.language]) {
    const primary = String(language).slice(0, 2).toLowerCase();
    if (primary in kPageTexts) return primary;
  }
  return 'en';
}
let language = chosenLanguage();
const texts = () => kPageTexts[language];

// Ctrl+F5: the canvas as it stands, as a PNG the browser downloads.
function saveScreenshot() {
  const name = Module.UTF8ToString(Module._pidemo_web_screenshot_name());
  canvas.toBlob((blob) => {
    const save = document.createElement('a');
    save.href = URL.createObjectURL(blob);
    save.download = name;
    save.click();
    setTimeout(() => URL.revokeObjectURL(save.href), 10000);
  });
}

// F11: the screen alone (in the compare view, the three), filling the
// display, and back.
function toggleFullScreen() {
  const shown = compareView ? document.getElementById('frames') : canvas;
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (shown.requestFullscreen) {
    shown.requestFullscreen().catch(() => {});
  }
}

const pidemo = {
  state: 'loading',  // running, stopped, ended
  exitStatus: null,
  message: '',
  seed: null,
  // The path asked for, and the one the run's source really samples on:
  // the sources other than the original take the portable path.
  path: parameters.get('path') === 'portable' ? 'portable' : 'simd128',
  sampledOn: null,
  source: null,
  // How the run came to its points once stopped: 'orbit tables' when it
  // answered from them, else 'sampled'.
  answered: null,
  frames: 0,
  firstFrameMs: null,  // since the page began to load
  runningSinceMs: null,
  stoppedAtMs: null,
  get language() { return language; },
  total() { return Module._pidemo_web_total(); },
  estimate() { return 16 * Module._pidemo_web_inside() / Module._pidemo_web_total(); },
  paused() { return running() && Module._pidemo_web_paused() !== 0; },
  growing() { return running() && Module._pidemo_web_pace_growing() !== 0; },
  // A key into this run (a keydown event, or an object that reads like
  // one), as pidemo_web_key answers it; for the compare view.
  pressKey(event) { return running() ? pressKey(event) : 0; },
  runAgain() { if (pidemo.state === 'ended') startRun(); },
  setLanguage(chosen) { applyLanguage(chosen); },
  panel() {
    const text = (i) => Module.UTF8ToString(Module._pidemo_web_panel(i));
    return {inside: text(0), total: text(1), pi: text(2), approximation: text(3), error: text(4)};
  },
  pixels() {
    const at = Module._pidemo_web_pixels();
    return Module.HEAPU8.slice(at, at + Module._pidemo_web_pixel_count());
  },
  async framebufferSha256() {
    const digest = await crypto.subtle.digest('SHA-256', pidemo.pixels());
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
  },
};
window.pidemo = pidemo;

const running = () => pidemo.state === 'running' || pidemo.state === 'stopped';

// The run's facts in the page's language: the points and the estimate.
function facts() {
  const total = pidemo.total();
  return {
    ...spokenFacts(language, total, total > 0 ? pidemo.estimate() : NaN),
    stopped: pidemo.state === 'stopped',
    ended: pidemo.state === 'ended',
  };
}

// A keyboard is likely where a mouse or touchpad is; a phone or a tablet
// alone has only its screen, and the status line names no keys there.
const keysAtHand = () => matchMedia('(any-hover: hover), (any-pointer: fine)').matches;

// While the run goes: the window's title text, the run's source and the
// path it samples on. Once it has ended: that it has, its exit status and
// what ended it, and the points and the seed if it began at all.
function showStatus() {
  if (pidemo.state === 'ended') {
    const why = pidemo.message || texts().endedBy[pidemo.exitStatus] || '';
    const ended = texts().ended(pidemo.exitStatus, why);
    // The points in the language's own digits, as the live region says them:
    // 2,500 would read as two and a half in Polish.
    const {total, count} = facts();
    statusLine.textContent = pidemo.runningSinceMs === null ? ended : [
      ended, texts().points(total, count),
      'seed ' + pidemo.seed,
      pidemo.source && 'source ' + pidemo.source,
    ].filter(Boolean).join(' | ');
  } else {
    const title = Module.UTF8ToString(Module._pidemo_web_title(keysAtHand() ? 1 : 0));
    const source = pidemo.source && 'source ' + pidemo.source;
    const answered = pidemo.answered && texts().answered[pidemo.answered];
    statusLine.textContent =
        [title, source, pidemo.sampledOn, answered].filter(Boolean).join(' | ');
  }
  showControls();
}

// The buttons whose keys act on the sampling, and so on nothing once it
// has stopped.
const kSamplingControls = new Set(['pause', 'slower', 'faster', 'fullSpeed']);

// Each button as its key would act now; full speed while there is a
// growing pace to leave.
function showControls(paused = pidemo.paused(), growing = pidemo.growing()) {
  stopButton.textContent = texts()[pidemo.state === 'stopped' ? 'end' : 'stop'];
  pauseButton.textContent = texts()[paused ? 'resume' : 'pause'];
  pauseButton.setAttribute('aria-pressed', String(paused));
  for (const button of document.querySelectorAll('[data-control]')) {
    button.disabled = kSamplingControls.has(button.dataset.control) ?
        pidemo.state !== 'running' : !running();
  }
  if (!growing) fullSpeedButton.disabled = true;
  againButton.disabled = pidemo.state !== 'ended';
}

// The five values of the panel as text, beside what they mean, where the
// screen is shrunk so far that its panel cannot be read.
function showValues() {
  if (valuesList.hidden || !running()) return;
  const panel = pidemo.panel();
  const values = [panel.inside, panel.total, panel.pi, panel.approximation, panel.error];
  valuesList.querySelectorAll('dd').forEach((dd, i) => {
    const value = values[i].trim();
    if (dd.textContent !== value) dd.textContent = value;
  });
}
function buildValues() {
  const labels = [' Ilosc p. w kole :', ' Ilosc p. w kwadr.:', ' Wartosc Pi :',
                  ' Przyblizenie Pi :', ' Blad : '];
  valuesList.replaceChildren();
  labels.forEach((label, i) => {
    const term = document.createElement('dt');
    const drawn = document.createElement('span');
    drawn.lang = 'pl';
    drawn.textContent = label.trim();
    term.append(drawn, ' (' + texts().valueMeanings[i] + ')');
    valuesList.append(term, document.createElement('dd'));
  });
  showValues();
}

// About every kAnnounceMs while the run goes, and at its changes of state:
// the live region (polite) and the canvas's text alternative.
let lastAnnounced = -Infinity;
function announce(now) {
  if (embedded || (!now && performance.now() - lastAnnounced < kAnnounceMs)) return;
  lastAnnounced = performance.now();
  if (compareView) {
    announcer.textContent = compareView.announcement(language);
    return;
  }
  const shown = facts();
  canvas.setAttribute('aria-label', texts().screenLabel(shown));
  if (pidemo.state === 'ended') {
    announcer.textContent = statusLine.textContent;
  } else if (running()) {
    announcer.textContent = texts().announce(shown);
  }
}
setInterval(() => { if (pidemo.state === 'running') announce(false); }, 1000);

// Whole-number scales with square pixels; below 1, smooth and the aspect
// kept, and then the panel's values as text too.
function fitCanvas() {
  if (compareView) {
    compareView.resize(chartWidth());
    return;
  }
  const run = document.getElementById('run');
  const style = getComputedStyle(run);
  const width = Math.min(document.documentElement.clientWidth - 16,
                         run.parentElement.clientWidth) -
      parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  // A whole scale leaves the controls and the status line in view under
  // the screen; a shrunk screen takes the room it has, the page scrolling
  // down to the rest.
  const above = canvas.getBoundingClientRect().top + window.scrollY;
  const below = document.getElementById('controls').offsetHeight + statusLine.offsetHeight + 24;
  // In a frame of the compare view, the frame is as tall as the page.
  const room = embedded ? Infinity : window.innerHeight - above;
  const fit = Math.min(width / canvas.width, (room - below) / canvas.height);
  const shrunk = Math.min(width / canvas.width, room / canvas.height);
  const scale = fit >= 1 ? Math.floor(fit) : Math.max(Math.min(shrunk, 1), 0.1);
  canvas.style.width = canvas.width * scale + 'px';
  canvas.style.height = canvas.height * scale + 'px';
  canvas.classList.toggle('whole-scale', scale >= 1);
  valuesList.hidden = scale >= 1;
  showValues();
  if (chart) chart.resize(chartWidth());
}
window.addEventListener('resize', fitCanvas);

// As wide as the screen (in the compare view, the three), and not much
// narrower on a phone.
function chartWidth() {
  if (comparing) return Math.min(960, document.documentElement.clientWidth - 16);
  return Math.max(parseFloat(canvas.style.width) || 0,
                  Math.min(320, document.documentElement.clientWidth - 16));
}

// The compare view of this run's seed.
const compareLink = document.getElementById('compare-link');
function compareAddress() {
  return addressWith(withRunParameters(new URLSearchParams('compare'), ['points', 'pace', 'lang']));
}

// `shown` with this run's seed (by the time of day it came from, if it
// did) and those of the address's `names` that are given.
function withRunParameters(shown, names) {
  const time = Module.UTF8ToString(Module._pidemo_web_time());
  if (time) shown.set('time', time); else shown.set('seed', String(pidemo.seed));
  for (const name of names) {
    if (parameters.get(name)) shown.set(name, parameters.get(name));
  }
  return shown;
}

// The address of this page with `query`, a time of day's colons as they
// are: a query may hold them, and a link is read and typed by people.
function addressWith(query) {
  const url = new URL(location.href);
  url.search = query.toString().replace(/%3A/gi, ':');
  return url.href;
}

function runLink() {
  const shown = withRunParameters(new URLSearchParams(), ['points', 'pace', 'source', 'lang']);
  if (pidemo.path === 'portable') shown.set('path', 'portable');
  return addressWith(shown);
}

// "This run": the page's run, or the compare view's three by the seed or
// the time of day they share; in the language chosen last.
function showRunLink() {
  let address;
  if (compareView) {
    const query = new URLSearchParams(compareView.query);
    if (parameters.get('lang')) query.set('lang', parameters.get('lang'));
    address = addressWith(query);
  } else {
    address = runLink();
  }
  link.href = link.textContent = address;
  linkLine.hidden = false;
}

// The page's words in `chosen`: the marked elements, the lesson, the
// values' meanings, the chart's titles.
function applyLanguage(chosen) {
  language = chosen;
  document.documentElement.lang = chosen;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = texts()[element.dataset.text];
  }
  if (embedded) {
    // Each frame's run is told apart from the others' and the page's.
    const title = texts().frameTitle(texts().sourceNames[parameters.get('source')] || '');
    document.getElementById('run-heading').textContent = title;
    document.querySelector('main').setAttribute('aria-label', title);
  }
  for (const lesson of document.querySelectorAll('[data-lesson]')) {
    lesson.hidden = lesson.dataset.lesson !== chosen;
  }
  for (const button of document.querySelectorAll('[data-lang]')) {
    button.setAttribute('aria-pressed', String(button.dataset.lang === chosen));
  }
  document.getElementById('languages').setAttribute('aria-label', texts().languages);
  document.getElementById('controls').setAttribute('aria-label', texts().controls);
  document.getElementById('chart').setAttribute('aria-label', texts().chartLabel);
  buildValues();
  if (compareView) compareView.setTexts(chosen);
  if (chart) chart.build(texts().chart);
  if (pidemo.state !== 'loading') {
    showStatus();
    announce(true);
  }
}

for (const button of document.querySelectorAll('[data-lang]')) {
  button.addEventListener('click', () => {
    applyLanguage(button.dataset.lang);
    // The address keeps the choice, for a reload and for the run's link.
    parameters.set('lang', button.dataset.lang);
    const query = new URLSearchParams(location.search);
    query.set('lang', button.dataset.lang);
    history.replaceState(null, '', addressWith(query));
    keepInForm('lang', button.dataset.lang);
    if (running()) showRunLink();
  });
}

const Module = window.Module = {
  onRuntimeInitialized() {
    if (comparing) {
      startComparing();
      return;
    }
    chart = new ConvergenceChart(document.getElementById('chart'), texts().chart, chartWidth());
    pidemo.chart = chart;
    fitCanvas();
    startRun();
  },
};

// What the run tells the page, through the bridge that it calls.
const bridge = new PageBridge(Module, {
  canvas,
  onRunState(state) {
    pidemo.state = state;
    if (state === 'stopped') {
      pidemo.stoppedAtMs = performance.now();
      pidemo.answered = Module.UTF8ToString(Module._pidemo_web_answered());
      chart.add(pidemo.total(), 16 * Module._pidemo_web_inside() / pidemo.total(), true);
      chart.draw(true);
    }
    if (state === 'running') {
      pidemo.runningSinceMs = performance.now();
      pidemo.seed = Module._pidemo_web_seed() >>> 0;  // unsigned
      pidemo.source = Module.UTF8ToString(Module._pidemo_web_source());
      pidemo.sampledOn = Module.UTF8ToString(Module._pidemo_web_path());
      chart.setLongRun(Module._pidemo_web_long_run());
      // Shown from the first run that began: one that a wrong parameter
      // ended at once has no link to give.
      showRunLink();
      compareLink.href = compareAddress();
    }
    showStatus();
    announce(true);
  },
  onCounts(total, inside) { chart.add(total, 16 * inside / total); },
  onFrame() {
    if (pidemo.frames++ === 0) pidemo.firstFrameMs = performance.now();
    showStatus();
    showValues();
  },
});

// The address's parameters that the module reads, each by the name it
// gives, and each value whole, as UTF-8 with its length: a NUL in it
// (?seed=1%00abc) makes it wrong there, where a C string would end at the
// NUL.
function giveParameters() {
  const encoder = new TextEncoder();
  for (let which = 0; ; ++which) {
    const name = Module.UTF8ToString(Module._pidemo_web_parameter_name(which));
    if (!name) return;
    const bytes = encoder.encode(parameters.get(name) || '');
    Module.HEAPU8.set(bytes, Module._pidemo_web_parameter(which, bytes.length));
  }
}

async function startRun() {
  pidemo.exitStatus = null;
  pidemo.message = '';
  pidemo.frames = 0;
  pidemo.source = pidemo.sampledOn = pidemo.runningSinceMs = pidemo.answered = null;
  chart.clear();
  giveParameters();
  await window.fetchOrbitTables(Module);
  const status = await Module.ccall('pidemo_web_run', 'number', [], [], {async: true});
  pidemo.message = Module.UTF8ToString(Module._pidemo_web_message());
  pidemo.exitStatus = status;
  pidemo.state = 'ended';
  showStatus();
  announce(true);
  againButton.focus();
}

againButton.addEventListener('click', () => {
  canvas.focus();
  if (compareView) compareView.runAgain(); else startRun();
});

// The compare view's runs in place of this page's own.
function startComparing() {
  compareView = new CompareView({
    parameters, texts, width: chartWidth(),
    place: document.getElementById('controls'),
    chart: document.getElementById('chart'),
    onState(state, paused, growing) {
      const changed = state !== pidemo.state;
      pidemo.state = state;
      showControls(paused, growing);
      if (changed) announce(true); else announce(false);
    },
  });
  pidemo.compareView = compareView;
  showRunLink();
}

// A key into the run, from the keyboard or a button: one path, so that a
// button is the same run as its key.
function pressKey(event) {
  const taken = bridge.pressKey(event);
  if (taken & kScreenshot) saveScreenshot();
  // A frame of the compare view leaves the full screen to the page around it.
  if ((taken & kFullScreen) && !embedded) toggleFullScreen();
  return taken;
}

// A key from the keyboard, a button or a tap: into this page's run, or in
// the compare view into each of its three, from the page around them.
function deliver(event) {
  if (embedded) return window.parent.pidemo.deliver(event);
  if (!compareView) return pressKey(event);
  const taken = compareView.press(event);
  if (taken & kFullScreen) toggleFullScreen();
  return taken;
}
pidemo.deliver = deliver;

// Tab and Shift+Tab move between the page's controls, as everywhere on the
// web: taken by the run, they would hold a keyboard-only user on the screen,
// stop the sampling and end the run before any button could be reached. The
// run still has its Tab as Ctrl+I.
const movesFocus = (event) =>
    event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey;

document.addEventListener('keydown', (event) => {
  // The page's own controls keep their keys.
  if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement ||
      event.target instanceof HTMLSelectElement || event.target instanceof HTMLAnchorElement ||
      movesFocus(event)) {
    return;
  }
  if (!running()) return;
  if (deliver(event) & kKeptFromBrowser) event.preventDefault();
});

for (const button of document.querySelectorAll('[data-control]')) {
  button.addEventListener('click', () => {
    if (!running()) return;
    deliver(kControlKeys[button.dataset.control]);
  });
}
// A tap (or a click) on the screen is a character key: it stops the
// sampling, a second one ends the run.
canvas.addEventListener('click', () => {
  if (!running()) return;
  deliver(kControlKeys.stop);
});

// The seed and the source chosen start a new run from the address, the
// other parameters kept; in the compare view, the seed alone.
const choose = document.getElementById('choose');
// A parameter the form passes on as it is, or, from the language switch,
// as chosen since.
function keepInForm(name, value) {
  let kept = choose.querySelector(`input[type=hidden][name=${name}]`);
  if (!kept) {
    kept = document.createElement('input');
    kept.type = 'hidden';
    kept.name = name;
    choose.append(kept);
  }
  kept.value = value;
}
for (const name of ['points', 'pace', 'path', 'lang', 'compare']) {
  if (!parameters.has(name) || (name !== 'compare' && !parameters.get(name))) continue;
  keepInForm(name, parameters.get(name));
}
document.getElementById('source-choice').hidden = comparing;
document.getElementById('seed').value = parameters.get('seed') || '';
const sourceChoice = document.getElementById('source');
if ([...sourceChoice.options].some((o) => o.value === parameters.get('source'))) {
  sourceChoice.value = parameters.get('source');
}

applyLanguage(language);
fitCanvas();
})();
