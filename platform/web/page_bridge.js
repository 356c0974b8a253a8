// The page's half of its contract with the module; platform/web/page_bridge.h
// is the module's, and the constants here are written there again under the
// same names. The module calls into the bridge on Module.pageBridge
// (page_bridge.cpp): it draws into the canvas, asks whether the display
// wants a frame, gives the browser its turn, and tells the run's state, its
// pictures and its counts, which go on to the page's handlers. The page
// hands its keys to the module through pressKey. Everything else (the
// status line, the chart, the buttons, the languages) is the page's.
'use strict';

class PageBridge {
  // Connects `module` (emscripten's Module, before its script runs) to the
  // page: the run's picture goes into `canvas`; onRunState(state) is told
  // 'running' once the run has started and 'stopped' once the first key
  // stopped its sampling, onFrame() each picture drawn, onCounts(total,
  // inside) the run's counts for the chart.
  constructor(module, {canvas, onRunState, onFrame, onCounts}) {
    this.module = module;
    this.context = canvas.getContext('2d');
    this.handlers = {onRunState, onFrame, onCounts};
    // Set at each of the display's frames, taken by the run when it draws.
    this.frameShown = true;
    const onDisplayFrame = () => {
      this.frameShown = true;
      requestAnimationFrame(onDisplayFrame);
    };
    requestAnimationFrame(onDisplayFrame);
    // The browser's turn ends with a message to the page itself, which no
    // browser delays as it delays timers.
    this.turns = new MessageChannel();
    this.wakeUp = null;
    this.turns.port1.onmessage = () => {
      const wake = this.wakeUp;
      this.wakeUp = null;
      wake();
    };
    module.pageBridge = this;
  }

  // -- What the module calls.

  drawOnCanvas(bytes, width, height) {
    this.context.putImageData(new ImageData(bytes, width, height), 0, 0);
  }

  canvasWantsFrame() {
    const wanted = this.frameShown;
    this.frameShown = false;
    return wanted;
  }

  afterBrowserTurn(wake) {
    this.wakeUp = wake;
    this.turns.port2.postMessage(null);
  }

  tellRunState(state) { this.handlers.onRunState(state); }
  tellFrameDrawn() { this.handlers.onFrame(); }
  tellCounts(total, inside) { this.handlers.onCounts(total, inside); }

  // -- What the page calls.

  // A key into the run: a keydown event, or an object that reads like one
  // ({code: 'F12', key: 'F12', ctrlKey: true}), whose lock keys are then
  // off. Answers pidemo_web_key's bits (kKeptFromBrowser, kScreenshot,
  // kFullScreen).
  pressKey(event) {
    const module = this.module;
    // Straight into the module, not through ccall: the run is asleep in the
    // middle of its stack, which ccall's arguments would be put on.
    const text = module._pidemo_web_key_text();
    module.stringToUTF8(event.code, text, PageBridge.kKeyTextSize);
    module.stringToUTF8(event.key, text + PageBridge.kKeyTextSize, PageBridge.kKeyTextSize);
    const flag = (on) => (on ? 1 : 0);
    const locked = (name) => flag(event.getModifierState && event.getModifierState(name));
    return module._pidemo_web_key(flag(event.shiftKey), flag(event.ctrlKey), flag(event.altKey),
                                  flag(event.metaKey), locked('NumLock'), locked('CapsLock'));
  }
}

// The room for each of a key's code and key texts.
PageBridge.kKeyTextSize = 64;
// What pidemo_web_key answers about a key (KeyAnswer): a PC key or one that
// asks something of the page, which the browser must not act on; the
// screenshot key; the full-screen key. The page does the last two itself.
PageBridge.kKeptFromBrowser = 1;
PageBridge.kScreenshot = 2;
PageBridge.kFullScreen = 4;
