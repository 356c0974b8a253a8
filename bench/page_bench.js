// The page's speed in Debian's Chromium, beside native pidemo-batch on one
// thread, in one run: points a second on each of the page's paths (the same
// seed and points as pidemo-batch --sample-every-point --threads 1, from the
// run's start to its stop, the browser's turns included), the time from
// opening the page to its first frame, and the page's size.
//   node page_bench.js PAGE_FOLDER PIDEMO_BATCH [POINTS]
'use strict';
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {chromium} = require('playwright-core');

const [pageFolder, pidemoBatch, pointsText] = process.argv.slice(2);
const points = Number(pointsText || 2e9);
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
  }));
  await page.close();
  if (run.total !== points) throw new Error(`the page stopped at ${run.total}`);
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
  try {
    for (const pathName of ['portable', 'simd128']) {
      const run = await pageRun(browser, address, pathName);
      rows.push({pathName, rate: points / run.seconds, firstFrameMs: run.firstFrameMs});
    }
  } finally {
    await browser.close();
    server.kill();
  }
  const files = fs.readdirSync(pageFolder).map((name) => fs.readFileSync(path.join(pageFolder, name)));
  const bytes = files.reduce((sum, file) => sum + file.length, 0);
  const gzipped = files.reduce((sum, file) => sum + zlib.gzipSync(file, {level: 9}).length, 0);

  console.log(`seed ${seed}, ${points.toExponential()} points`);
  console.log(`native pidemo-batch, one thread: ${(nativeRate / 1e6).toFixed(0)} M points/s`);
  for (const row of rows) {
    console.log(`page, ${row.pathName}: ${(row.rate / 1e6).toFixed(0)} M points/s = ` +
                `${(row.rate / nativeRate).toFixed(2)} x native; first frame ` +
                `${row.firstFrameMs.toFixed(0)} ms after opening`);
  }
  console.log(`page: ${files.length} files, ${(bytes / 1024).toFixed(0)} KB, ` +
              `${(gzipped / 1024).toFixed(0)} KB gzipped`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
