// The page in a real browser (Debian's Chromium, driven by playwright-core),
// served on 127.0.0.1 by scripts/serve-page, as scripts/web serves it:
// the same run as pidemo-batch (panel texts and every pixel), the keys as
// the window takes them, the ends of a run, and a screenshot.
//   node page_test.js PAGE_FOLDER PIDEMO_BATCH SCRATCH_FOLDER
'use strict';
const {spawn, execFileSync} = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');
const {readIndexedPng} = require('./indexed_png');

const [pageFolder, pidemoBatch, scratch] = process.argv.slice(2);
const kChromium = '/usr/bin/chromium';
const kTimeout = 20000;

let passed = 0, failed = 0;
function check(what, ok, detail) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    console.log('FAILED: ' + what + (detail === undefined ? '' : '\n  ' + detail));
  }
}
function checkEqual(what, actual, expected) {
  const same = JSON.stringify(actual) === JSON.stringify(expected);
  check(what, same, 'got ' + JSON.stringify(actual) + ', expected ' + JSON.stringify(expected));
}

// scripts/serve-page on a free port of 127.0.0.1; resolves to its address
// and a function that gives what it has said on standard error so far.
function serve(folder) {
  const server = spawn(path.join(__dirname, '..', '..', 'scripts', 'serve-page'), [folder, '0'],
                       {stdio: ['ignore', 'pipe', 'pipe']});
  let errors = '';
  server.stderr.on('data', (chunk) => { errors += chunk; });
  return new Promise((resolve, reject) => {
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const port = /port (\d+)/.exec(output);
      if (port) resolve({server, address: 'http://127.0.0.1:' + port[1] + '/', said: () => errors});
    });
    server.on('exit', (code) => reject(new Error('the server ended with ' + code)));
  });
}

function batchRun(seed, points, source, png) {
  const report = execFileSync(pidemoBatch, ['--seed', String(seed), '--points', String(points),
                                            '--source', source, '--png', png, '--format', 'json']);
  return JSON.parse(report);
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

async function open(browser, address, query) {
  const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
  page.on('pageerror', (error) => check('no error on the page (' + query + ')', false, error));
  await page.goto(address + query);
  return page;
}
const waitForState = (page, state) =>
    page.waitForFunction((s) => window.pidemo && window.pidemo.state === s, state,
                         {timeout: kTimeout});

// A run stopped after N points is pidemo-batch's run of N points from the
// same source (beyond 2^28 points answered from the orbit tables, which the
// page fetches for it), on both of the page's paths (the sources other than the
// original on the portable one, as in the programs), its chart's long-run
// line where the report says that source settles; then an extended key does
// nothing and a character key ends it with status 0. `more` is the rest of
// the address's parameters.
async function sameRunAsBatch(browser, address, {seed, points, more = ''}) {
  const what = `seed ${seed}, ${points} points${more ? ', ' + more : ''}`;
  const asked = new URLSearchParams(more);
  const source = asked.get('source') || 'original';
  const png = path.join(scratch, `batch-${seed}-${points}-${source}.png`);
  const batch = batchRun(seed, points, source, png);
  const query = `?seed=${seed}&points=${points}&pace=max${more ? '&' + more : ''}`;
  const page = await open(browser, address, query);
  await waitForState(page, 'stopped');
  const shown = await page.evaluate(async () => ({
    total: pidemo.total(),
    panel: pidemo.panel(),
    hash: await pidemo.framebufferSha256(),
    status: document.getElementById('status').textContent,
    link: !document.getElementById('link-line').hidden && document.getElementById('link').href,
    longRun: pidemo.chart.longRun,
  }));
  const {pixels} = readIndexedPng(fs.readFileSync(png));
  checkEqual(what + ': total', shown.total, batch.total_count);
  const {labels, ...values} = batch.panel;
  checkEqual(what + ': panel', shown.panel, values);
  checkEqual(what + ': framebuffer', shown.hash, sha256(pixels));
  check(what + ': status line', shown.status.includes('seed ' + seed) &&
        shown.status.includes(points.toLocaleString('en-US') + ' points') &&
        shown.status.includes('stopped'), shown.status);
  const sampledOn =
      source === 'original' && asked.get('path') !== 'portable' ? 'simd128-saturated' : 'portable';
  check(what + ': source and path in the status line',
        shown.status.includes(`| source ${source} | ${sampledOn}`), shown.status);
  const fromTables = source !== 'halton' && points > 2 ** 28;
  check(what + ': the status line says how the run came to its points', shown.status.includes(
      fromTables ? '| answered from the orbit tables' : '| every point sampled'), shown.status);
  const settles = batch.long_run[source === 'original' ? 'original_expectation' : 'fair_expectation'];
  check(what + ': the chart\'s long-run line', Math.abs(shown.longRun - settles.numerator /
                                                         settles.denominator) < 1e-12,
        [shown.longRun, settles.decimal]);
  check(what + ': link', Boolean(shown.link) &&
        new URL(shown.link).search === query.replace(/&path=simd128$/, ''), shown.link);

  await page.keyboard.press('F1');
  await page.waitForTimeout(300);
  checkEqual(what + ': an extended key does nothing', await page.evaluate(() => pidemo.state),
             'stopped');
  const chart = await page.evaluate(() => [pidemo.chart.totals.length,
                                            pidemo.chart.totals[pidemo.chart.totals.length - 1],
                                            pidemo.chart.estimates[pidemo.chart.estimates.length - 1]]);
  check(what + ': the chart, thinned, ends at the stop', chart[0] >= 5 && chart[0] <= 3000 &&
        chart[1] === points && chart[2] === 16 * batch.inside_count / points, chart);
  await page.keyboard.press('x');
  await waitForState(page, 'ended');
  checkEqual(what + ': the second key ends with status 0, said once',
             await page.evaluate(() => [pidemo.exitStatus,
                                        document.getElementById('status').textContent]),
             [0, `Ended with exit status 0: the second key | ${points.toLocaleString('en-US')} ` +
                     `points | seed ${seed} | source ${source}`]);
  await page.close();
}

// A free run: the first character key stops it, an extended key does
// nothing, the second character key ends it.
async function keysOfTheWindow(browser, address) {
  const page = await open(browser, address, '?seed=7&pace=max');
  await waitForState(page, 'running');
  await page.waitForFunction(() => pidemo.total() > 1e6, null, {timeout: kTimeout});
  await page.keyboard.press('a');
  await waitForState(page, 'stopped');
  const stoppedAt = await page.evaluate(() => pidemo.total());
  await page.keyboard.press('ArrowUp');
  await page.waitForTimeout(300);
  checkEqual('free run: an extended key does nothing', await page.evaluate(() => pidemo.state),
             'stopped');
  checkEqual('free run: stopped means no more points', await page.evaluate(() => pidemo.total()),
             stoppedAt);
  await page.screenshot({path: path.join(scratch, 'page.png')});
  const shot = fs.readFileSync(path.join(scratch, 'page.png'));
  check('screenshot taken', shot.length > 10000 && shot.readUInt32BE(0) === 0x89504e47);
  await page.keyboard.press('Enter');
  await waitForState(page, 'ended');
  checkEqual('free run: ends with status 0', await page.evaluate(() => pidemo.exitStatus), 0);
  const ended = await page.evaluate(() => ({
    again: !document.getElementById('again').disabled,
    status: document.getElementById('status').textContent,
    // On the page, the live region (which says it once more) aside.
    said: document.body.innerText.replace(document.getElementById('announce').textContent, '')
              .match(/exit status/gi).length,
  }));
  check('free run: offers to run again', ended.again);
  check('free run: one end state, no key asked for', ended.said === 1 &&
        ended.status.startsWith('Ended with exit status 0: the second key') &&
        !/press a key/.test(ended.status), JSON.stringify(ended));
  await page.click('#again');
  await waitForState(page, 'running');
  check('run again: a new run', await page.evaluate(() => pidemo.exitStatus === null));
  await page.close();
}

// Ctrl+Pause is Ctrl-Break: "^C" and status 255, while running or stopped.
async function ctrlBreak(browser, address) {
  for (const stopFirst of [false, true]) {
    const page = await open(browser, address, '?seed=1');
    await waitForState(page, 'running');
    if (stopFirst) {
      await page.keyboard.press('Space');
      await waitForState(page, 'stopped');
    }
    await page.keyboard.press('Control+Pause');
    await waitForState(page, 'ended');
    checkEqual('Ctrl+Pause' + (stopFirst ? ' when stopped' : ''),
               await page.evaluate(() => [pidemo.exitStatus, pidemo.message]), [255, '^C']);
    await page.close();
  }
}

// Each of a key event's modifiers reaches the run as the event has it:
// Alt+A, Meta+A and the keypad's 7 without NumLock (Home) are not
// character keys, so the run goes on; the keypad's 7 with NumLock is one.
async function modifiersReachTheRun(browser, address) {
  const page = await open(browser, address, '?seed=4');
  await waitForState(page, 'running');
  const keypad7 = (numLock) => page.evaluate((locked) => document.dispatchEvent(
      new KeyboardEvent('keydown', {code: 'Numpad7', key: locked ? '7' : 'Home',
                                    modifierNumLock: locked})), numLock);
  const goesOn = [
    ['Alt+A', () => page.keyboard.press('Alt+KeyA')],
    ['Meta+A', () => page.keyboard.press('Meta+KeyA')],
    ['the keypad\'s 7 without NumLock', () => keypad7(false)],
  ];
  for (const [what, press] of goesOn) {
    await press();
    await page.waitForTimeout(300);
    checkEqual(what + ': not a character key', await page.evaluate(() => pidemo.state), 'running');
  }
  await keypad7(true);
  await page.waitForFunction(() => pidemo.state === 'stopped', null, {timeout: 3000})
      .catch(() => {});
  checkEqual('the keypad\'s 7 with NumLock: a character key',
             await page.evaluate(() => pidemo.state), 'stopped');
  await page.close();
}

// With the keyboard alone: Tab and Shift+Tab move between the page's
// controls, each shown with its outline, and leave the run going; a button
// reached so does what its key does, and the run's own Tab is Ctrl+I.
async function keyboardOnly(browser, address) {
  const page = await open(browser, address, '?seed=3');
  await waitForState(page, 'running');
  const focused = () => page.evaluate(() => ({
    id: document.activeElement.id || document.activeElement.textContent.trim(),
    outline: getComputedStyle(document.activeElement).outlineStyle,
    state: pidemo.state,
  }));
  const visited = [];
  for (let i = 0; i < 6 && (visited.length === 0 || visited.at(-1).id !== 'stop'); ++i) {
    await page.keyboard.press('Tab');
    visited.push(await focused());
  }
  await page.keyboard.press('Shift+Tab');
  visited.push(await focused());
  await page.waitForTimeout(300);
  const state = await page.evaluate(() => pidemo.state);
  check('Tab reaches the stop button, Shift+Tab goes back, the run goes on',
        visited.some((v) => v.id === 'stop') && visited.at(-1).id === 'screen' &&
        visited.every((v) => v.outline !== 'none') && state === 'running',
        JSON.stringify({visited, state}));
  await page.keyboard.press('Control+KeyI');
  await waitForState(page, 'stopped');
  await page.keyboard.press('Tab');
  checkEqual('from the screen, Tab goes to the end button', (await focused()).id, 'stop');
  await page.keyboard.press('Enter');
  await waitForState(page, 'ended');
  checkEqual('the end button ends the run', await page.evaluate(() => pidemo.exitStatus), 0);
  await page.close();
}

// Without ?pace= the run starts at the growing pace, some 12,000 points a
// second at first; ?pace= holds the run to a pace; Ctrl+F12 and Ctrl+F11
// step it as in the window, Alt+Pause pauses and resumes; the status line
// is the window's title.
async function pace(browser, address) {
  const watched = await open(browser, address, '?seed=2');
  await waitForState(watched, 'running');
  await watched.waitForTimeout(1000);
  const [watchedTotal, watchedStatus] = await watched.evaluate(
      () => [pidemo.total(), document.getElementById('status').textContent]);
  check('no ?pace=: about 12,000 points in the first second',
        watchedTotal >= 3000 && watchedTotal <= 20000, watchedTotal);
  check('no ?pace=: growing, in the status line',
        watchedStatus.includes('pace: growing tenfold every 25 s'), watchedStatus);
  await watched.close();

  const page = await open(browser, address, '?seed=2&pace=1000');
  await waitForState(page, 'running');
  const status = () => page.evaluate(() => document.getElementById('status').textContent);
  await page.waitForTimeout(1000);
  const paced = await page.evaluate(() => pidemo.total());
  check('?pace=1000: about a thousand points in a second', paced >= 300 && paced <= 2000, paced);
  check('?pace=1000: in the status line, with the keys',
        /pace: 1,000 points\/s.* \| Ctrl\+F11 slower, Ctrl\+F12 faster/.test(await status()),
        await status());
  check('?pace=1000: in the link',
        (await page.evaluate(() => document.getElementById('link').href)).includes('pace=1000'));
  await page.keyboard.press('Control+F12');
  await page.waitForFunction(() => document.getElementById('status').textContent
                                       .includes('pace: 3,000 points/s'), null, {timeout: kTimeout});
  await page.keyboard.press('Alt+Pause');
  await page.waitForFunction(() => document.getElementById('status').textContent
                                       .includes('paused'), null, {timeout: kTimeout});
  const pausedAt = await page.evaluate(() => pidemo.total());
  await page.waitForTimeout(400);
  checkEqual('Alt+Pause: no points while paused', await page.evaluate(() => pidemo.total()),
             pausedAt);
  await page.keyboard.press('Alt+Pause');
  await page.waitForFunction((t) => pidemo.total() > t, pausedAt, {timeout: kTimeout});
  checkEqual('Alt+Pause again: sampling', await page.evaluate(() => pidemo.state), 'running');
  await page.close();
}

// A run seeded from a time of day: pidemo-batch's seed for that time, and a
// link that gives the time as it was typed, colons and all, so that a
// reader can see which moment it is.
async function timeOfDay(browser, address) {
  const time = '12:34:56.78';
  const report = JSON.parse(execFileSync(pidemoBatch, ['--time', time, '--points', '2500',
                                                       '--format', 'json']));
  const query = `?time=${time}&points=2500&pace=max`;
  const page = await open(browser, address, query);
  await waitForState(page, 'stopped');
  checkEqual('?time=: the seed of that time', await page.evaluate(() => pidemo.seed),
             report.seed);
  const link = await page.evaluate(() => document.getElementById('link').textContent);
  checkEqual('?time=: the link', new URL(link).search, query);
  await page.click('[data-lang="pl"]');
  checkEqual('?time=: the address after a change of language',
             await page.evaluate(() => location.search), query + '&lang=pl');
  await page.close();
}

// The help names every parameter that the run reads from the address.
async function helpNamesEveryParameter(browser, address) {
  const page = await open(browser, address, '?seed=1&points=2500');
  await waitForState(page, 'stopped');
  const [names, help] = await page.evaluate(() => {
    const read = [];
    for (let which = 0;; ++which) {
      const name = Module.UTF8ToString(Module._pidemo_web_parameter_name(which));
      if (!name) break;
      read.push(name);
    }
    return [read, document.getElementById('help').textContent];
  });
  check('the help names every parameter', names.length > 5 &&
        names.every((name) => help.includes(`?${name}=`)), [names, help]);
  await page.close();
}

// The canvas at the largest whole scale that fits, square pixels; in a
// viewport narrower than the screen, scaled down smoothly, the aspect kept.
// The help under it is one column, its heading included.
async function canvasScale(browser, address) {
  const cases = [[1400, 1300, [1280, 960, true]], [1920, 1080, [640, 480, true]],
                 [400, 700, [384, 288, false]]];
  for (const [width, height, expected] of cases) {
    const page = await browser.newPage({viewport: {width, height}});
    await page.goto(address + '?seed=3&points=2500');
    await waitForState(page, 'stopped');
    const shown = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return [Math.round(box.width), Math.round(box.height),
              getComputedStyle(canvas).imageRendering === 'pixelated'];
    });
    checkEqual(`canvas in a ${width}x${height} viewport`, shown, expected);
    const lefts = await page.evaluate(() => [...document.querySelectorAll('#help > *')].map(
        (element) => Math.round(element.getBoundingClientRect().left)));
    check(`the help's heading lines up with its text in a ${width}x${height} viewport`,
          lefts.every((left) => left === lefts[0]), lefts);
    await page.close();
  }
}

// A wrong parameter ends the run at once with status 2 and says why, in
// one line that names it: a value is taken whole (a NUL in it included),
// and one too long to read is shortened, so that the page, even a
// phone's, stays as wide as its viewport. The status line then says the
// error alone, and no link is shown, there being no run to link to. An
// empty value is a parameter not given.
async function wrongParameter(browser, address) {
  const cases = [
    ['?seed=12x', "?seed=: '12x' is not a whole number"],
    ['?seed=1%00abc', "?seed=: '1\\x00abc' is not a whole number"],
    ['?seed=1&points=25000%00junk', "?points=: '25000\\x00junk' is not a whole number"],
    ['?seed=1&path=bogus', "?path=: 'bogus' is not a sampling path: simd128 or portable"],
    ['?seed=1&lang=de', "?lang=: 'de' is not a language of the page: en or pl"],
    ['?seed=1&source=Fair',
     "?source=: 'Fair' is not a source of points: original, fair or halton"],
    ['?seed=' + '7'.repeat(3000), "?seed=: '" + '7'.repeat(24) + "...' (3000 bytes) is out of"],
  ];
  for (const [query, starts] of cases) {
    const what = query.length > 40 ? query.slice(0, 40) + '...' : query;
    for (const width of [1400, 360]) {
      const page = await browser.newPage({viewport: {width, height: 640}});
      page.on('pageerror', (error) => check('no error on the page (' + what + ')', false, error));
      await page.goto(address + query);
      await waitForState(page, 'ended');
      const shown = await page.evaluate(() => ({
        status: pidemo.exitStatus,
        statusLine: document.getElementById('status').textContent,
        wider: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        linkShown: !document.getElementById('link-line').hidden,
      }));
      checkEqual(`${what} at ${width}: status`, shown.status, 2);
      checkEqual(`${what} at ${width}: no link, there being no run`, shown.linkShown, false);
      check(`${what} at ${width}: the status line says the error alone`,
            shown.statusLine.startsWith('Ended with exit status 2: ' + starts) &&
            !shown.statusLine.includes('|') && shown.statusLine.length < 170, shown.statusLine);
      checkEqual(`${what} at ${width}: no wider than the viewport`, shown.wider, 0);
      await page.close();
    }
  }
  const page = await open(browser, address, '?seed=5&time=&points=2500&pace=&source=&path=');
  await waitForState(page, 'stopped');
  checkEqual('empty values are parameters not given',
             await page.evaluate(() => [pidemo.total(), pidemo.source, pidemo.seed]),
             [2500, 'original', 5]);
  await page.close();
}

// The server answers a request that names no file with an error status, and
// says nothing but its log lines: no traceback.
async function badRequests(address, said) {
  for (const [request, expected] of [['%00', 400], ['a%00b.js', 400], ['%00/', 400],
                                     ['%ff', 404], ['..%2f..%2fetc%2fpasswd', 404]]) {
    const status = await fetch(address + request).then((r) => r.status, () => 'no answer');
    checkEqual('GET /' + request, status, expected);
  }
  check('the server prints no traceback', !said().includes('Traceback'), said());
}

// The run's total, and its picture and panel as pidemo-batch draws them at
// that total: equal, for the same seed and source.
async function sameAsBatchAtItsTotal(page, what, seed, source = 'original') {
  const shown = await page.evaluate(async () => ({
    total: pidemo.total(), panel: pidemo.panel(), hash: await pidemo.framebufferSha256(),
  }));
  const png = path.join(scratch, `batch-${seed}-${shown.total}-${source}.png`);
  const batch = batchRun(seed, shown.total, source, png);
  const {labels, ...values} = batch.panel;
  checkEqual(what + ': panel as pidemo-batch at the total', shown.panel, values);
  checkEqual(what + ': picture as pidemo-batch at the total', shown.hash,
             sha256(readIndexedPng(fs.readFileSync(png)).pixels));
  return shown.total;
}

const statusText = (page) => page.evaluate(() => document.getElementById('status').textContent);
const waitForStatus = (page, pattern) => page.waitForFunction(
    (source) => new RegExp(source).test(document.getElementById('status').textContent),
    pattern.source, {timeout: kTimeout});

// Each button presses its key: the same pace steps, pause, stop and end as
// the keys, and so the same run, the total and the picture after the pause
// and after the stop those of pidemo-batch at that total; once stopped,
// only the buttons whose keys still do something are on. The screenshot
// button downloads the canvas under the key's name; the full-screen one
// shows the screen alone and again not.
async function buttonsAreKeys(browser, address) {
  const page = await open(browser, address, '?seed=11&pace=1000&source=fair');
  await waitForState(page, 'running');
  await page.click('#controls [data-control=faster]');
  await waitForStatus(page, /pace: 3,000 points\/s/);
  await page.click('#controls [data-control=slower]');
  await page.click('#controls [data-control=slower]');
  await waitForStatus(page, /pace: 1,000 points\/s/);
  await page.click('#controls [data-control=faster]');
  await page.waitForFunction(() => pidemo.total() > 3000, null, {timeout: kTimeout});
  await page.click('#pause');
  await waitForStatus(page, /paused/);
  checkEqual('the pause button says it resumes',
             await page.evaluate(() => [document.getElementById('pause').textContent,
                                        document.getElementById('pause').ariaPressed]),
             ['Resume', 'true']);
  await page.waitForTimeout(300);
  const paused = await sameAsBatchAtItsTotal(page, 'paused by its button', 11, 'fair');
  await page.waitForTimeout(300);
  checkEqual('paused by its button: no points', await page.evaluate(() => pidemo.total()), paused);
  await page.click('#pause');
  await page.waitForFunction((t) => pidemo.total() > t + 1000, paused, {timeout: kTimeout});
  const [download] = await Promise.all([page.waitForEvent('download', {timeout: kTimeout}),
                                        page.click('#controls [data-control=screenshot]')]);
  check('the screenshot button saves the canvas as the key does',
        /^pidemo-11-\d+\.png$/.test(download.suggestedFilename()),
        download.suggestedFilename());
  await page.click('#controls [data-control=fullScreen]');
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById('screen'),
                             null, {timeout: kTimeout});
  await page.focus('#screen');
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement === null, null, {timeout: kTimeout});
  await page.click('#stop');
  await waitForState(page, 'stopped');
  checkEqual('the stop button ends next', await page.evaluate(
                 () => document.getElementById('stop').textContent), 'End');
  checkEqual('once stopped, the buttons that act on the sampling are off',
             await page.evaluate(() => [...document.querySelectorAll('#controls button')].map(
                 (button) => (button.dataset.control || button.id) +
                     (button.disabled ? ' off' : ' on'))),
             ['stop on', 'pause off', 'slower off', 'faster off', 'fullSpeed off',
              'screenshot on', 'fullScreen on', 'again off']);
  await page.waitForTimeout(300);
  await sameAsBatchAtItsTotal(page, 'stopped by its button', 11, 'fair');
  await page.click('#stop');
  await waitForState(page, 'ended');
  checkEqual('the end button ends with status 0', await page.evaluate(() => pidemo.exitStatus), 0);
  await page.close();
}

// A phone held upright, by touch: the screen as wide as the page lets it,
// its panel's values as text, nothing wider than the viewport; the
// full-speed button leaves the growing pace, a tap on the screen stops the
// run, the status line then asking for a second one, which ends it.
async function phone(browser, address) {
  const context = await browser.newContext(
      {viewport: {width: 360, height: 640}, hasTouch: true, isMobile: true});
  const page = await context.newPage();
  page.on('pageerror', (error) => check('no error on the phone', false, error));
  await page.goto(address + '?seed=0');
  await waitForState(page, 'running');
  await page.waitForFunction(() => pidemo.total() > 2500, null, {timeout: kTimeout});
  // From the growing pace it starts at, full speed, and then no more.
  await page.tap('#full-speed');
  await waitForStatus(page, /pace: as fast as possible/);
  await page.waitForFunction(() => document.getElementById('full-speed').disabled, null,
                             {timeout: kTimeout});
  await page.tap('#screen');
  await waitForState(page, 'stopped');
  const shown = await page.evaluate(() => ({
    wider: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    screen: Math.round(document.getElementById('screen').getBoundingClientRect().width),
    values: [...document.querySelectorAll('#values dd')].map((dd) => dd.textContent),
    panel: Object.values(pidemo.panel()).map((text) => text.trim()),
    buttons: [...document.querySelectorAll('#controls button')].map(
        (b) => Math.min(b.getBoundingClientRect().width, b.getBoundingClientRect().height)),
    status: document.getElementById('status').textContent,
  }));
  checkEqual('phone: no wider than the viewport', shown.wider, 0);
  checkEqual('phone: the screen across the page', shown.screen, 344);
  checkEqual('phone: the five values as text', shown.values, shown.panel);
  check('phone: buttons big enough to tap', shown.buttons.every((side) => side >= 44),
        shown.buttons);
  check('phone: the status line names no keys, and asks for a tap',
        !shown.status.includes('Ctrl+') && !shown.status.includes('key') &&
        shown.status.includes('stopped: tap the screen to end'), shown.status);
  await page.tap('#screen');
  await waitForState(page, 'ended');
  checkEqual('phone: a second tap ends the run', await page.evaluate(() => pidemo.exitStatus), 0);
  await context.close();
}

// English or Polish: from the browser's language, from ?lang=, and by the
// switch, which the address and the choice of a seed then keep. The
// screen is the same in both; the line that tells the end counts the
// points in the language's digits.
async function languages(browser, address) {
  const shown = async (page) => page.evaluate(() => ({
    lang: document.documentElement.lang,
    heading: document.querySelector('h1').textContent,
    lesson: [...document.querySelectorAll('[data-lesson]')].filter((l) => !l.hidden)
                .map((l) => l.lang),
  }));
  const polish = {lang: 'pl', heading: 'Pi z losowych punktów', lesson: ['pl']};
  const english = {lang: 'en', heading: 'Pi from random points', lesson: ['en']};
  for (const [locale, query, expected] of [['pl-PL', '?seed=4&points=5000', polish],
                                           ['en-US', '?seed=4&points=5000&lang=pl', polish],
                                           ['pl-PL', '?seed=4&points=5000&lang=en', english],
                                           ['de-DE', '?seed=4&points=5000', english]]) {
    const context = await browser.newContext({locale, viewport: {width: 1400, height: 1100}});
    const page = await context.newPage();
    await page.goto(address + query);
    await waitForState(page, 'stopped');
    checkEqual(`language for ${locale} ${query}`, await shown(page), expected);
    if (locale === 'pl-PL' && expected === polish) {
      const hash = await page.evaluate(() => pidemo.framebufferSha256());
      await page.click('[data-lang=en]');
      checkEqual('the switch to English', await shown(page), english);
      check('the address keeps the language', (await page.evaluate(() => location.search))
                                                  .includes('lang=en'));
      checkEqual('the screen stays as it is', await page.evaluate(() => pidemo.framebufferSha256()),
                 hash);
      await page.fill('#seed', '6');
      await Promise.all([page.waitForNavigation(), page.click('#choose [type=submit]')]);
      await waitForState(page, 'stopped');
      checkEqual('a seed chosen after the switch keeps its language', await shown(page), english);
    }
    if (query.endsWith('lang=pl')) {
      await page.keyboard.press('a');
      await waitForState(page, 'ended');
      const status = await page.evaluate(() => document.getElementById('status').textContent);
      check('the end, in Polish, counts the points in Polish digits',
            status.includes('| 5000 punktów |'), status);
    }
    await context.close();
  }
}

// axe-core finds nothing wrong in the page as it runs, wide and on a phone;
// the screen has a text alternative, and the live region tells the points
// and the estimate every few seconds, not at every frame.
async function accessible(browser, address) {
  const axe = require.resolve('axe-core/axe.min.js');
  for (const viewport of [{width: 1400, height: 1100}, {width: 360, height: 640}]) {
    const page = await browser.newPage({viewport});
    await page.goto(address + '?seed=0&pace=20000');
    await waitForState(page, 'running');
    await page.waitForTimeout(500);
    await page.addScriptTag({path: axe});
    const violations = await page.evaluate(async () => (await axe.run(document)).violations.map(
        (v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')));
    checkEqual(`axe-core at ${viewport.width}x${viewport.height}`, violations, []);
    if (viewport.width === 1400) {
      const said = [];
      for (let i = 0; i < 24; ++i) {
        said.push(await page.evaluate(() => document.getElementById('announce').textContent));
        await page.waitForTimeout(500);
      }
      const changes = said.filter((text, i) => i > 0 && text !== said[i - 1]).length;
      check('the live region speaks every few seconds', changes >= 1 && changes <= 3 &&
            /^[\d,]+ points, estimate \d\.\d{5}$/.test(said[said.length - 1]), said);
      check('the screen has a text alternative', /random points so far, estimate/.test(
          await page.evaluate(() => document.getElementById('screen').getAttribute('aria-label'))));
    }
    await page.close();
  }
}

// ?compare: the three sources from one seed, each screen pidemo-batch's of
// that source at the same total; the page's buttons act on all three, and
// the chart shows the three estimates with their long-run lines. A seed and
// a time of day both given end all three, as they end the page's own run.
async function compareView(browser, address) {
  const page = await open(browser, address, '?compare&seed=5&points=200000&pace=max');
  await page.waitForFunction(() => pidemo.state === 'stopped', null, {timeout: kTimeout});
  const frames = page.frames().filter((frame) => frame.url().includes('embedded'));
  checkEqual('compare: three frames', frames.length, 3);
  for (const frame of frames) {
    const source = new URL(frame.url()).searchParams.get('source');
    checkEqual(`compare: ${source} stopped at the points asked`,
               await frame.evaluate(() => [pidemo.total(), pidemo.seed]), [200000, 5]);
    await sameAsBatchAtItsTotal(frame, 'compare: ' + source, 5, source);
  }
  await page.waitForTimeout(800);
  const chart = await page.evaluate(() => pidemo.compareView.chart.shown.map(
      (run) => [run.totals[run.totals.length - 1], run.longRun > 2 && run.longRun < 3.2]));
  checkEqual('compare: the chart shows the three to their ends', chart,
             [[200000, true], [200000, true], [200000, true]]);
  await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
  for (const frame of frames) {
    await frame.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
  }
  const violations = await page.evaluate(async () => (await axe.run(document)).violations.map(
      (v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')));
  checkEqual('compare: axe-core', violations, []);
  await page.click('#stop');
  await page.waitForFunction(() => pidemo.state === 'ended', null, {timeout: kTimeout});
  for (const frame of frames) {
    checkEqual('compare: the end button ends each run',
               await frame.evaluate(() => pidemo.exitStatus), 0);
  }
  await page.close();
  // Seeded from the clock, the view links to itself by that time of day.
  const clocked = await open(browser, address, '?compare&points=2500&pace=max');
  await clocked.waitForFunction(() => pidemo.state === 'stopped', null, {timeout: kTimeout});
  const [link, seeds] = await Promise.all([
    clocked.evaluate(() => document.getElementById('link').textContent),
    Promise.all(clocked.frames().filter((frame) => frame.url().includes('embedded'))
                    .map((frame) => frame.evaluate(() => pidemo.seed))),
  ]);
  const time = new URL(link).searchParams.get('time') || '';
  const report = time && JSON.parse(execFileSync(
      pidemoBatch, ['--time', time, '--points', '2500', '--format', 'json']));
  check('compare: the link gives the time of day the three runs took their seed from',
        new URL(link).search === `?compare=&time=${time}&points=2500&pace=max` &&
        seeds.every((seed) => seed === report.seed), [link, seeds, report.seed]);
  await clocked.click('[data-lang="pl"]');
  checkEqual('compare: the link after a change of language',
             new URL(await clocked.evaluate(() => document.getElementById('link').textContent))
                 .search, `?compare=&time=${time}&points=2500&pace=max&lang=pl`);
  await clocked.close();
  // A parameter each run would refuse on its own is refused there too.
  const refused = await open(browser, address, '?compare&seed=5&time=12:00:00.00');
  await refused.waitForFunction(() => pidemo.state === 'ended', null, {timeout: 5000})
      .catch(() => {});
  for (const frame of refused.frames().filter((f) => f.url().includes('embedded'))) {
    checkEqual('compare: a seed and a time of day both given', await frame.evaluate(
        () => [pidemo.exitStatus, pidemo.message.startsWith('?seed= and ?time= both')]), [2, true]);
  }
  await refused.close();
}

// A key typed in a frame of the compare view goes, its modifiers as the
// event has them, to the page around the frames and from there to all
// three runs: Alt+Pause pauses and resumes each.
async function compareViewKeys(browser, address) {
  const page = await open(browser, address, '?compare&seed=6&pace=1000');
  await page.waitForFunction(() => pidemo.state === 'running', null, {timeout: kTimeout});
  const frames = page.frames().filter((frame) => frame.url().includes('embedded'));
  await frames[1].focus('#screen');
  for (const paused of [true, false]) {
    await page.keyboard.press('Alt+Pause');
    await page.waitForTimeout(300);
    checkEqual(`compare: Alt+Pause in a frame ${paused ? 'pauses' : 'resumes'} all three`,
               await Promise.all(frames.map((frame) => frame.evaluate(() => pidemo.paused()))),
               [paused, paused, paused]);
  }
  await page.close();
}

async function main() {
  fs.mkdirSync(scratch, {recursive: true});
  const {server, address, said} = await serve(pageFolder);
  const browser = await chromium.launch({executablePath: kChromium, args: ['--no-sandbox']});
  try {
    const runs = [
      {seed: 0, points: 25000},
      {seed: 305419896, points: 1234567},
      {seed: 305419896, points: 1234567, more: 'path=portable'},
      {seed: 4294967295, points: 30000001},
      {seed: 305419896, points: 1234567, more: 'source=fair'},
      {seed: 7, points: 2000003, more: 'source=halton'},
      {seed: 1, points: 3000000000007},
      {seed: 0, points: 2000000000001, more: 'source=fair'},
    ];
    for (const run of runs) await sameRunAsBatch(browser, address, run);
    await keysOfTheWindow(browser, address);
    await ctrlBreak(browser, address);
    await modifiersReachTheRun(browser, address);
    await keyboardOnly(browser, address);
    await canvasScale(browser, address);
    await pace(browser, address);
    await timeOfDay(browser, address);
    await helpNamesEveryParameter(browser, address);
    await wrongParameter(browser, address);
    await badRequests(address, said);
    await buttonsAreKeys(browser, address);
    await phone(browser, address);
    await languages(browser, address);
    await accessible(browser, address);
    await compareView(browser, address);
    await compareViewKeys(browser, address);
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log('FAILED: ' + (error.stack || error));
  process.exit(1);
});
