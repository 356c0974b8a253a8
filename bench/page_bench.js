// The page's speed in Debian's Chromium, beside native pidemo-batch on one
// thread, in one run: points a second on each of the page's paths (the same
// seed and points as pidemo-batch --sample-every-point --threads 1, from the
// run's start to its stop, the browser's turns included), the time from
// opening the page to its first frame, the time from opening
// ?points=5e17&source=fair to its screen and panel (answered from the orbit
// tables; goal: within 2 s), and the page's size, that of the first load
// apart from the tables' files, which only such runs fetch.
//   node page_bench.js PAGE_FOLDER PIDEMO_BATCH [POINTS]
'use strict';
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {chromium} = require('playwright-core');

const [pageFolder, pidemoBatch, pointsText] = process.argv.slice(2);
// The page samples every point up to 2^28 points and jumps over most of
// a longer run from the orbit tables, so the rates are measured below that.
const kMostPointsSampled = 2 ** 28;
const points = Number(pointsText || 2.5e8);
if (!(points <= kMostPointsSampled)) {
  throw new Error(`the page samples every point only up to ${kMostPointsSampled} points`);
}
const seed = 0;

function serve(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                   '--directory', folder], {stdio: ['ignore', 'pipe', 'ignore']});
  return new Promise((resolve) => {
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const port = /port (\d+)/.exec(output);
      if (port) resolve({server, address: 'http://127.0.0.1:' + port[1] + '/'});
    });
  });
}

async function pageRun(browser, address, pathName) {
  const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
  await page.goto(`${address}?seed=${seed}&points=${points}&pace=max&path=${pathName}`);
  await page.waitForFunction(() => window.pidemo && window.pidemo.state === 'stopped', null,
                             {timeout: 600000});
  const run = await page.evaluate(() => ({
    seconds: (pidemo.stoppedAtMs - pidemo.runningSinceMs) / 1000,
    firstFrameMs: pidemo.firstFrameMs,
    total: pidemo.total(),
    answered: pidemo.answered,
  }));
  await page.close();
  if (run.total !== points || run.answered !== 'sampled') {
    throw new Error(`the page stopped at ${run.total}, ${run.answered}`);
  }
  return run;
}

// Opening ?points=5e17&source=fair&pace=max: the page fetches the fair source's
// tables, samples until the square is white, jumps, and shows the screen
// and the panel of the last refresh when the run stops.
async function answeredRun(browser, address) {
  const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
  await page.goto(`${address}?seed=${seed}&points=5e17&source=fair&pace=max`);
  await page.waitForFunction(() => window.pidemo && window.pidemo.state === 'stopped', null,
                             {timeout: 600000});
  const run = await page.evaluate(() => ({
    shownMs: pidemo.stoppedAtMs,
    total: pidemo.total(),
    answered: pidemo.answered,
  }));
  await page.close();
  if (run.total !== 5e17 || run.answered !== 'orbit tables') {
    throw new Error(`?points=5e17&source=fair stopped at ${run.total}, ${run.answered}`);
  }
  return run;
}

async function main() {
  const started = process.hrtime.bigint();
  execFileSync(pidemoBatch, ['--seed', String(seed), '--points', String(points), '--threads', '1',
                             '--sample-every-point']);
  const nativeRate = points / (Number(process.hrtime.bigint() - started) / 1e9);

  const {server, address} = await serve(pageFolder);
  const browser = await chromium.launch({executablePath: '/usr/bin/chromium',
                                         args: ['--no-sandbox']});
  const rows = [];
  let answered = null;
  try {
    for (const pathName of ['portable', 'simd128']) {
      const run = await pageRun(browser, address, pathName);
      rows.push({pathName, rate: points / run.seconds, firstFrameMs: run.firstFrameMs});
    }
    answered = await answeredRun(browser, address);
  } finally {
    await browser.close();
    server.kill();
  }
  const sizes = (names) => {
    const files = names.map((name) => fs.readFileSync(path.join(pageFolder, name)));
    return {
      count: files.length,
      bytes: files.reduce((sum, file) => sum + file.length, 0),
      gzipped: files.reduce((sum, file) => sum + zlib.gzipSync(file, {level: 9}).length, 0),
    };
  };
  const isTable = (name) => /^orbit-tables-.*\.bin$/.test(name);
  const names = fs.readdirSync(pageFolder);
  const firstLoad = sizes(names.filter((name) => !isTable(name)));
  const tables = sizes(names.filter(isTable));

  console.log(`seed ${seed}, ${points.toExponential()} points`);
  console.log(`native pidemo-batch, one thread: ${(nativeRate / 1e6).toFixed(0)} M points/s`);
  for (const row of rows) {
    console.log(`page, ${row.pathName}: ${(row.rate / 1e6).toFixed(0)} M points/s = ` +
                `${(row.rate / nativeRate).toFixed(2)} x native; first frame ` +
                `${row.firstFrameMs.toFixed(0)} ms after opening`);
  }
  const seconds = answered.shownMs / 1000;
  console.log(`page, ?points=5e17&source=fair: screen and panel ${seconds.toFixed(2)} s after ` +
              `opening (goal: within 2 s: ${seconds <= 2 ? 'met' : 'NOT met'})`);
  console.log(`page: ${firstLoad.count} files, ${(firstLoad.bytes / 1024).toFixed(0)} KB, ` +
              `${(firstLoad.gzipped / 1024).toFixed(0)} KB gzipped; the orbit tables ` +
              `${tables.count} files, ${(tables.bytes / 1024).toFixed(0)} KB, ` +
              `${(tables.gzipped / 1024).toFixed(0)} KB gzipped, fetched only by the runs ` +
              `that answer from them`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
