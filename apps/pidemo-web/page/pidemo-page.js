// The page around pidemo-web.wasm: reads the address, starts the run, hands
// it the keys, draws its picture into the canvas at the largest whole scale
// that fits, and tells its state underneath. window.pidemo exposes what a
// test (or a curious user) reads: the state, the panel and the picture.
// Everything else stays inside this function: emscripten's script declares
// globals of its own (run, abort, ...).
(() => {
'use strict';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const statusLine = document.getElementById('status');
const endLine = document.getElementById('end');
const endText = document.getElementById('end-text');
const againButton = document.getElementById('again');
const link = document.getElementById('link');
let chart = null;
const parameters = new URLSearchParams(location.search);

// The bits that pidemo_web_key takes (platform/web/dom_keys.h).
const kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8, kNumLock = 16, kCapsLock = 32;
// The room for each of a key event's code and key, and what pidemo_web_key
// answers (apps/pidemo-web/main.cpp).
const kKeyTextSize = 64;
const kKeptFromBrowser = 1, kScreenshot = 2;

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
  frames: 0,
  firstFrameMs: null,  // since the page began to load
  runningSinceMs: null,
  stoppedAtMs: null,
  total() { return Module._pidemo_web_total(); },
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

// Set at each of the display's frames, taken by the run when it draws.
let frameShown = true;
function onDisplayFrame() {
  frameShown = true;
  requestAnimationFrame(onDisplayFrame);
}
requestAnimationFrame(onDisplayFrame);

const turns = new MessageChannel();
let wakeUp = null;
turns.port1.onmessage = () => { const wake = wakeUp; wakeUp = null; wake(); };

// The window's title text, the run's source and the path it samples on.
function showStatus() {
  const title = Module.UTF8ToString(Module._pidemo_web_title());
  const source = pidemo.source && 'source ' + pidemo.source;
  const state = pidemo.state === 'ended' ? 'ended' : null;
  statusLine.textContent = [title, source, pidemo.sampledOn, state].filter(Boolean).join(' | ');
}

// Whole-number scales with square pixels; below 1, smooth and the aspect kept.
function fitCanvas() {
  const reserved = 140;  // the lines under the canvas (the chart may be scrolled to)
  const width = document.documentElement.clientWidth - 16;
  const height = window.innerHeight - reserved;
  const fit = Math.min(width / canvas.width, height / canvas.height);
  const scale = fit >= 1 ? Math.floor(fit) : Math.max(fit, 0.1);
  canvas.style.width = canvas.width * scale + 'px';
  canvas.style.height = canvas.height * scale + 'px';
  canvas.classList.toggle('whole-scale', fit >= 1);
}
window.addEventListener('resize', fitCanvas);
fitCanvas();

function runLink() {
  const shown = new URLSearchParams();
  const time = Module.UTF8ToString(Module._pidemo_web_time());
  if (time) shown.set('time', time); else shown.set('seed', String(pidemo.seed));
  for (const name of ['points', 'pace', 'source']) {
    if (parameters.get(name)) shown.set(name, parameters.get(name));
  }
  if (pidemo.path === 'portable') shown.set('path', 'portable');
  const url = new URL(location.href);
  url.search = shown.toString();
  return url.href;
}

const Module = window.Module = {
  drawOnCanvas(bytes, width, height) {
    context.putImageData(new ImageData(bytes, width, height), 0, 0);
  },
  canvasWantsFrame() {
    const wanted = frameShown;
    frameShown = false;
    return wanted;
  },
  afterBrowserTurn(wake) {
    wakeUp = wake;
    turns.port2.postMessage(null);
  },
  onRunState(state) {
    pidemo.state = state;
    if (state === 'stopped') {
      pidemo.stoppedAtMs = performance.now();
      chart.add(pidemo.total(), 16 * Module._pidemo_web_inside() / pidemo.total(), true);
      chart.draw(true);
    }
    if (state === 'running') {
      pidemo.runningSinceMs = performance.now();
      pidemo.seed = Module._pidemo_web_seed() >>> 0;  // unsigned
      pidemo.source = Module.UTF8ToString(Module._pidemo_web_source());
      pidemo.sampledOn = Module.UTF8ToString(Module._pidemo_web_path());
      chart.setLongRun(Module._pidemo_web_long_run());
      link.href = link.textContent = runLink();
    }
    showStatus();
  },
  onCounts(total, inside) { chart.add(total, 16 * inside / total); },
  onFrame() {
    if (pidemo.frames++ === 0) pidemo.firstFrameMs = performance.now();
    showStatus();
  },
  onRuntimeInitialized() {
    chart = new ConvergenceChart(document.getElementById('chart'));
    pidemo.chart = chart;
    startRun();
  },
};

// The address's parameters that the run reads, in the order that
// pidemo_web_parameter numbers them (apps/pidemo-web/main.cpp).
const kRunParameters = ['seed', 'time', 'points', 'pace', 'source', 'path'];

// Each value whole, as UTF-8 with its length: a NUL in it (?seed=1%00abc)
// makes it wrong there, where a C string would end at the NUL.
function giveParameters() {
  const encoder = new TextEncoder();
  kRunParameters.forEach((name, which) => {
    const bytes = encoder.encode(parameters.get(name) || '');
    Module.HEAPU8.set(bytes, Module._pidemo_web_parameter(which, bytes.length));
  });
}

async function startRun() {
  endLine.hidden = true;
  pidemo.exitStatus = null;
  pidemo.message = '';
  pidemo.frames = 0;
  pidemo.source = pidemo.sampledOn = pidemo.runningSinceMs = null;
  chart.clear();
  giveParameters();
  const status = await Module.ccall('pidemo_web_run', 'number', [], [], {async: true});
  const started = pidemo.runningSinceMs !== null;
  pidemo.message = Module.UTF8ToString(Module._pidemo_web_message());
  pidemo.exitStatus = status;
  pidemo.state = 'ended';
  // A wrong parameter: no run began, and nothing but the error is true.
  if (started) showStatus(); else statusLine.textContent = pidemo.message;
  endText.textContent = 'Exit status ' + status + (pidemo.message ? ': ' + pidemo.message : '');
  endLine.hidden = false;
  againButton.focus();
}

againButton.addEventListener('click', () => { canvas.focus(); startRun(); });

document.addEventListener('keydown', (event) => {
  // The page's own controls keep their keys.
  if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement) return;
  if (pidemo.state !== 'running' && pidemo.state !== 'stopped') return;
  const modifiers = (event.shiftKey ? kShift : 0) | (event.ctrlKey ? kCtrl : 0) |
      (event.altKey ? kAlt : 0) | (event.metaKey ? kMeta : 0) |
      (event.getModifierState('NumLock') ? kNumLock : 0) |
      (event.getModifierState('CapsLock') ? kCapsLock : 0);
  // Straight into the module, not through ccall: the run is asleep in the
  // middle of its stack, which ccall's arguments would be put on.
  const text = Module._pidemo_web_key_text();
  Module.stringToUTF8(event.code, text, kKeyTextSize);
  Module.stringToUTF8(event.key, text + kKeyTextSize, kKeyTextSize);
  const taken = Module._pidemo_web_key(modifiers);
  if (taken & kKeptFromBrowser) event.preventDefault();
  if (taken & kScreenshot) saveScreenshot();
});
})();
