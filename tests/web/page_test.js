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
// same source, on both of the page's paths (the sources other than the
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
    link: document.getElementById('link').href,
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
  const settles = batch.long_run[source === 'original' ? 'original_expectation' : 'fair_expectation'];
  check(what + ': the chart\'s long-run line', Math.abs(shown.longRun - settles.numerator /
                                                         settles.denominator) < 1e-12,
        [shown.longRun, settles.decimal]);
  check(what + ': link', new URL(shown.link).search === query.replace(/&path=simd128$/, ''),
        shown.link);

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
  checkEqual(what + ': the second key ends with status 0',
             await page.evaluate(() => [pidemo.exitStatus,
                                        document.getElementById('end-text').textContent]),
             [0, 'Exit status 0']);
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
  check('free run: offers to run again',
        await page.evaluate(() => !document.getElementById('end').hidden));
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
  check('?pace=1000: in the status line', (await status()).includes('pace: 1,000 points/s'),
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

// The canvas at the largest whole scale that fits, square pixels; in a
// viewport narrower than the screen, scaled down smoothly, the aspect kept.
async function canvasScale(browser, address) {
  const cases = [[1400, 1100, [1280, 960, true]], [400, 700, [384, 288, false]]];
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
    await page.close();
  }
}

// A wrong parameter ends the run at once with status 2 and says why, in
// one line that names it: a value is taken whole (a NUL in it included),
// and one too long to read is shortened, so that the page, even a
// phone's, stays as wide as its viewport. The status line then says the
// error alone. An empty value is a parameter not given.
async function wrongParameter(browser, address) {
  const cases = [
    ['?seed=12x', "?seed=: '12x' is not a whole number"],
    ['?seed=1%00abc', "?seed=: '1\\x00abc' is not a whole number"],
    ['?seed=1&points=25000%00junk', "?points=: '25000\\x00junk' is not a whole number"],
    ['?seed=1&path=bogus', "?path=: 'bogus' is not a sampling path: simd128 or portable"],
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
        end: document.getElementById('end-text').textContent,
        statusLine: document.getElementById('status').textContent,
        wider: document.documentElement.scrollWidth - document.documentElement.clientWidth,
      }));
      checkEqual(`${what} at ${width}: status`, shown.status, 2);
      check(`${what} at ${width}: message`, shown.end.startsWith('Exit status 2: ' + starts) &&
            !shown.end.includes('\n') && shown.end.length < 160, shown.end);
      checkEqual(`${what} at ${width}: the status line says the error alone`, shown.statusLine,
                 shown.end.slice('Exit status 2: '.length));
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
    ];
    for (const run of runs) await sameRunAsBatch(browser, address, run);
    await keysOfTheWindow(browser, address);
    await ctrlBreak(browser, address);
    await canvasScale(browser, address);
    await pace(browser, address);
    await wrongParameter(browser, address);
    await badRequests(address, said);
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
