// The live convergence chart under the canvas: the estimate 16 x inside /
// total as the run goes, against the points on a logarithmic axis, with
// lines at Pi and at where the run's source is expected to settle. The points are thinned to a
// few hundred a decade, and halved whenever they pass a few thousand, so the
// chart never holds more however long the run.
'use strict';

class ConvergenceChart {
  constructor(element) {
    this.kMaxPoints = 3000;
    this.step = Math.pow(10, 1 / 400);  // the least ratio between two totals kept
    this.longRun = null;
    this.totals = [];
    this.estimates = [];
    this.lastDrawn = 0;
    const width = Math.min(640, document.documentElement.clientWidth - 16);
    this.plot = new uPlot({
      width,
      height: 220,
      scales: {x: {time: false, distr: 3}, y: {auto: true}},
      legend: {show: true, live: false},
      cursor: {show: false},
      series: [
        {label: 'points'},
        {label: 'estimate', stroke: '#ff5', width: 1.5, points: {show: false}},
        {label: 'Pi', stroke: '#5f5', dash: [6, 4], points: {show: false}},
        {label: 'long run', stroke: '#f5f', dash: [2, 4], points: {show: false}},
      ],
      axes: [
        {stroke: '#aaa', grid: {stroke: '#333'}, ticks: {stroke: '#333'}},
        {stroke: '#aaa', grid: {stroke: '#333'}, ticks: {stroke: '#333'}, size: 60},
      ],
    }, this.data(), element);
  }

  data() {
    return [this.totals, this.estimates, this.totals.map(() => Math.PI),
            this.totals.map(() => this.longRun)];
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
