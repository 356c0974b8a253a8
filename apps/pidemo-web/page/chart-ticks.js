// Which decades of the chart's logarithmic axis of points get a label, a
// tick and a grid line: every step-th one, the step the least for which
// the labels, each centred on its decade, leave kTickGap pixels between
// them. Pure, so that a test can try it at any width without a browser.
'use strict';

const kTickGap = 8;

// 1, 10, 100, 1k, 10k, 100k, 1M, ... 1E (10^18, beyond the most points a run
// may be asked for): short, so that more decades get a label.
function decadeLabel(exponent) {
  const unit = ['', 'k', 'M', 'G', 'T', 'P', 'E'][Math.floor(exponent / 3)];
  return String(10 ** (exponent % 3)) + unit;
}

// The exponents to label on an axis `width` pixels long from 10^low to
// 10^high (whole numbers, low < high), labelWidth(text) the pixels a label
// takes: low, and every step-th decade after it.
function chooseDecadeTicks(low, high, width, labelWidth) {
  const decades = high - low;
  const perDecade = width / decades;
  let widest = 0;
  for (let e = low; e <= high; ++e) widest = Math.max(widest, labelWidth(decadeLabel(e)));
  let step = 1;
  while (step < decades && step * perDecade < widest + kTickGap) ++step;
  // Too narrow for two labels: the first alone.
  if (step * perDecade < widest + kTickGap) return [low];
  const exponents = [];
  for (let e = low; e <= high; e += step) exponents.push(e);
  return exponents;
}

if (typeof module !== 'undefined') module.exports = {kTickGap, decadeLabel, chooseDecadeTicks};
