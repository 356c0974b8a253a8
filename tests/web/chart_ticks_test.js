// The chart's labels on its axis of points (chart-ticks.js), at the widths
// the page gives the chart, from a phone's to a desktop's: over every span
// of decades a run may reach, no two label boxes touch, and at least the
// first decade and one more get a label wherever two fit.
//   node chart_ticks_test.js
'use strict';
const path = require('path');
const {kTickGap, decadeLabel, chooseDecadeTicks} =
    require(path.join(__dirname, '../../apps/pidemo-web/page/chart-ticks.js'));

// Wider than the page's 12px sans-serif digits and letters, so that the
// real labels are no wider than these boxes.
const labelWidth = (text) => 8 * text.length;

let failed = 0;
function check(what, ok) {
  if (!ok) {
    ++failed;
    console.log('FAILED: ' + what);
  }
}

check('labels', ['1', '10', '100', '1k', '10k', '100k', '1M', '1G', '1E'].join() ===
      [0, 1, 2, 3, 4, 5, 6, 9, 18].map(decadeLabel).join());
for (const width of [320, 640, 1920]) {
  for (let low = 0; low < 18; ++low) {
    for (let high = low + 1; high <= 18; ++high) {
      const exponents = chooseDecadeTicks(low, high, width, labelWidth);
      const what = `width ${width}, 10^${low} to 10^${high}: ${exponents}`;
      const boxes = exponents.map((e) => {
        const x = (e - low) / (high - low) * width;
        const half = labelWidth(decadeLabel(e)) / 2;
        return [x - half, x + half];
      });
      for (let i = 1; i < boxes.length; ++i) {
        check(what + ': labels apart', boxes[i][0] - boxes[i - 1][1] >= kTickGap);
      }
      check(what + ': first decade labelled', exponents[0] === low);
      check(what + ': within the axis', exponents.every((e) => e >= low && e <= high));
      check(what + ': two labels at least', exponents.length >= 2);
    }
  }
}
// Labels are as dense as they may be: one step less would make two touch.
const dense = chooseDecadeTicks(0, 10, 320, labelWidth);
check('at 320 px, 1 to 10^10: every other decade', dense.join() === '0,2,4,6,8,10');
console.log(failed === 0 ? 'passed' : `${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
