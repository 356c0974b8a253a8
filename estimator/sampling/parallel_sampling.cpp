#include "estimator/sampling/parallel_sampling.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <limits>
#include <new>
#include <system_error>

#include "estimator/sampling/fair_draw_counting.h"
#include "graphics/colours.h"
#include "runtime/assertion.h"
#include "runtime/fair_draw.h"
#include "runtime/random_jump.h"

namespace pidemo {
namespace {

constexpr std::uint64_t kInterval = StatisticsPanel::RefreshInterval;
// The most points of a block: a refresh interval, or a unit's worth when
// its refreshes only note their counts. A block's hit log has room for a
// hit from each point.
constexpr std::uint64_t kLongestBlock = ParallelSampler::kBlocksPerUnit * kInterval;
// The fair draw's chunks of the generator's steps are at least so long:
// a unit walks up to one of them from its start to its first point, some
// 55,000 steps being a unit on 640x480.
constexpr std::uint64_t kFairChunkSteps = 4096;
// Apart by so many bytes, two counters are never in one line of the cache.
constexpr std::size_t kCacheLine = 64;
// Set as the next unit or chunk to take, so that no thread takes one.
constexpr std::size_t kNothingLeft = std::numeric_limits<std::size_t>::max() / 2;

// The passes after one refresh (or the stretch's start) up to the next
// refresh (or the stretch's end).
struct Block {
  std::uint64_t last_pass = 0;  // TotalCount after it
  std::size_t hits_end = 0;     // where its hits end in the unit's log
  // RandomSeed and the last point after it, and its own points inside the
  // circle: what SampledRun::AdvanceBy takes.
  SamplingState end;
  StatisticsPanel::Values values;  // of the refresh after it, when formatted ahead
};

}  // namespace

struct ParallelSampler::Unit {
  // Planned by the caller's thread.
  std::uint64_t first_pass = 0;   // TotalCount before it
  std::uint32_t random_seed = 0;  // RandomSeed before it
  // The fair draw: the unit starts after `fair_skip` draws from the start of
  // stretch of the generator `fair_chunk` (random_seed is then not known).
  std::size_t fair_chunk = 0;
  std::uint64_t fair_skip = 0;
  std::size_t block_count = 0;
  std::array<Block, kBlocksPerUnit> blocks;
  // Sampled by any thread.
  std::vector<std::uint32_t> hits;
  // Summed by the caller's thread, then formatted by any other.
  std::int64_t inside_before = 0;
  std::atomic<bool> formatted{false};
};

struct ParallelSampler::Stretch {
  explicit Stretch(std::size_t capacity) : units(new Unit[capacity]) {}

  // Fixed while the stretch is open.
  SamplingGeometry geometry;
  WhiteArea white;
  SamplingPath path = SamplingPath::kPortable;
  PointSource source = PointSource::kOriginal;
  bool panel = true;
  // Every refresh formatted by the other threads, for the panel's observer;
  // without one, the caller's refreshes format only the few that must.
  bool format_ahead = true;
  std::unique_ptr<Unit[]> units;
  std::size_t unit_count = 0;

  // The fair draw's steps from the stretch's start, in chunks of
  // chunk_steps: each chunk's first RandomSeed and its draws, counted by
  // any thread, before any unit is sampled.
  // The chunks are taken chunks_per_take at a time: a chunk is counted in
  // a microsecond, and every thread taking each one on its own would keep
  // the counters below on the move between cores.
  std::uint32_t start_seed = 0;
  std::uint32_t chunk_steps = 0;
  LcgJump chunk_jump;
  std::vector<std::uint32_t> chunk_seeds;
  std::vector<std::uint32_t> chunk_draws;
  std::size_t chunk_count = 0;
  std::size_t chunks_per_take = 1;
  // Each counter that the threads move has a cache line of its own.
  alignas(kCacheLine) std::atomic<std::size_t> next_to_count{0};
  alignas(kCacheLine) std::atomic<std::size_t> counted{0};
  alignas(kCacheLine) std::atomic<bool> starts_known{false};

  alignas(kCacheLine) std::atomic<std::size_t> next_to_sample{0};
  alignas(kCacheLine) std::atomic<std::size_t> sampled{0};
  alignas(kCacheLine) std::atomic<bool> counts_known{false};
  alignas(kCacheLine) std::atomic<std::size_t> next_to_format{0};

  // Workers join an open stretch of a generation they have not seen; the
  // caller closes it and waits for every worker that joined to leave before
  // the next stretch is planned. A worker counts itself active before it
  // looks whether the stretch is still open, and the caller closes it
  // before it looks whether anyone is active, so that (all of it in one
  // order, seq_cst) no worker can join a stretch that has been let go.
  alignas(kCacheLine) std::atomic<std::uint64_t> generation{0};
  std::atomic<bool> open{false};
  std::atomic<unsigned> active{0};
  std::atomic<bool> stopping{false};
  // Under the sampler's mutex: workers asleep on wake_.
  unsigned sleepers = 0;
};

namespace {

void CpuRelax() {
#if defined(__x86_64__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Waits spinning, then yielding the processor between looks. The waits
// here mostly last microseconds, less than putting a thread to sleep and
// waking it takes; but with more threads than cores the one waited for may
// not be running, and must get the core.
constexpr int kSpinsBeforeYielding = 4000;

template <typename Ready>
void AwaitReady(Ready ready) {
  for (int spins = 0; !ready(); ++spins) {
    if (spins < kSpinsBeforeYielding) {
      CpuRelax();
    } else {
      std::this_thread::yield();
    }
  }
}

// An idle worker looks this many times for the next stretch, which comes
// at once after the caller's poll in a long run, before it goes to sleep;
// every so often it yields the processor instead, so that a machine busy
// with other work still runs the caller's thread, which all others wait for.
constexpr int kIdleLooksBeforeSleeping = 20000;
constexpr int kIdleLooksPerYield = 64;

}  // namespace

ParallelSampler::ParallelSampler(unsigned threads)
    : stretch_(std::make_unique<Stretch>(kLongestStretch / (kBlocksPerUnit * kInterval) + 2)),
      threads_(std::max(threads, 2U)) {
  const unsigned own = threads_ - 1;
  try {
    // All that a thread needs before its first stretch is had here, where
    // running out of memory can still be told as a thread not made.
    worker_scratch_.assign(own, std::vector<std::uint32_t>(kLongestBlock));
    workers_.reserve(own);
    for (std::vector<std::uint32_t>& scratch : worker_scratch_) {
      workers_.emplace_back([this, &scratch] { Work(scratch); });
    }
  } catch (const std::system_error& error) {
    // The destructor will not run: end the threads made so far here.
    StopWorkers();
    throw ThreadStartError(threads, error.code().message());
  } catch (const std::bad_alloc&) {
    StopWorkers();
    throw ThreadStartError(threads, "not enough memory");
  }
}

ParallelSampler::~ParallelSampler() { StopWorkers(); }

void ParallelSampler::StopWorkers() {
  stretch_->stopping = true;
  {
    const std::lock_guard lock(mutex_);
    wake_.notify_all();
  }
  for (std::thread& worker : workers_) worker.join();
}

void ParallelSampler::Work(std::vector<std::uint32_t>& scratch) {
  bool in_stretch = false;
  try {
    WorkUntilStopped(scratch, in_stretch);
  } catch (...) {
    {
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    // Told before this thread leaves the stretch, so that the caller, which
    // waits for every thread to leave, finds it.
    failed_.store(true, std::memory_order_release);
    if (in_stretch) --stretch_->active;
  }
}

template <typename Ready>
void ParallelSampler::AwaitOrRethrow(Ready ready) {
  AwaitReady([&] { return ready() || failed_.load(std::memory_order_acquire); });
  if (ready()) return;
  std::exception_ptr failure;
  {
    const std::lock_guard lock(mutex_);
    failure = failure_;
  }
  std::rethrow_exception(failure);
}

void ParallelSampler::WorkUntilStopped(std::vector<std::uint32_t>& scratch, bool& in_stretch) {
  Stretch& stretch = *stretch_;
  std::uint64_t seen = 0;
  const auto work_waits = [&] {
    return stretch.stopping || (stretch.open && stretch.generation != seen);
  };
  for (;;) {
    for (int looks = 0; !work_waits(); ++looks) {
      if (looks < kIdleLooksBeforeSleeping) {
        if (looks % kIdleLooksPerYield == kIdleLooksPerYield - 1) {
          std::this_thread::yield();
        } else {
          CpuRelax();
        }
        continue;
      }
      std::unique_lock lock(mutex_);
      ++stretch.sleepers;
      wake_.wait(lock, work_waits);
      --stretch.sleepers;
    }
    if (stretch.stopping) return;
    const std::uint64_t generation = stretch.generation;
    ++stretch.active;
    in_stretch = true;
    if (!stretch.open || stretch.generation != generation) {
      --stretch.active;
      in_stretch = false;
      continue;
    }
    seen = generation;
    CountChunks();
    AwaitReady([&] { return stretch.starts_known.load(std::memory_order_acquire); });
    SampleUnits(scratch);
    if (stretch.format_ahead) {
      AwaitReady([&] { return stretch.counts_known.load(std::memory_order_acquire); });
      FormatUnits();
    }
    --stretch.active;
    in_stretch = false;
  }
}

void ParallelSampler::SampleUnits(std::vector<std::uint32_t>& scratch) {
  Stretch& stretch = *stretch_;
  for (;;) {
    const std::size_t index = stretch.next_to_sample.fetch_add(1, std::memory_order_relaxed);
    if (index >= stretch.unit_count) return;
    Unit& unit = stretch.units[index];
    unit.hits.clear();
    const std::uint32_t seed = stretch.source == PointSource::kFair
                                   ? SkipCountedFairDraws(stretch.chunk_seeds[unit.fair_chunk],
                                                          unit.fair_skip, stretch.geometry.Bound)
                                   : unit.random_seed;
    SamplingState state{seed, 0, 0, 0};
    std::uint64_t pass = unit.first_pass;
    for (std::size_t b = 0; b < unit.block_count; ++b) {
      Block& block = unit.blocks[b];
      HitLog log{scratch.data(), 0};
      state.InsideCount = 0;
      SampleSourceBlock(stretch.source, stretch.path, stretch.geometry, stretch.white, pass,
                        block.last_pass - pass, state, &log);
      unit.hits.insert(unit.hits.end(), scratch.begin(),
                       scratch.begin() + static_cast<std::ptrdiff_t>(log.Count));
      block.hits_end = unit.hits.size();
      block.end = state;
      pass = block.last_pass;
    }
    stretch.sampled.fetch_add(1, std::memory_order_release);
  }
}

void ParallelSampler::CountChunks() {
  Stretch& stretch = *stretch_;
  for (;;) {
    const std::size_t first =
        stretch.next_to_count.fetch_add(stretch.chunks_per_take, std::memory_order_relaxed);
    if (first >= stretch.chunk_count) return;
    const std::size_t end = std::min(first + stretch.chunks_per_take, stretch.chunk_count);
    std::uint32_t seed =
        JumpOf(std::uint64_t{first} * stretch.chunk_steps).Apply(stretch.start_seed);
    for (std::size_t index = first; index < end; ++index) {
      stretch.chunk_seeds[index] = seed;
      stretch.chunk_draws[index] =
          CountFairDraws(seed, stretch.chunk_steps, stretch.geometry.Bound);
      seed = stretch.chunk_jump.Apply(seed);
    }
    stretch.counted.fetch_add(end - first, std::memory_order_release);
  }
}

void ParallelSampler::PlanFairChunks(std::uint32_t start_seed, std::uint64_t last_draw) {
  Stretch& stretch = *stretch_;
  // The steps that make last_draw + 1 draws, as a whole period does: bound
  // draws in every 65536 steps; a little more, so that the count rarely
  // falls short (PlaceFairUnits counts on where it does). So many chunks
  // that the caller's walk through them is short, so few that each unit's
  // walk from its chunk's start is.
  const std::uint64_t bound = stretch.geometry.Bound;
  const std::uint64_t foreseen = (last_draw + 1) * 65536 / bound * 65 / 64 + 1;
  const std::uint64_t most_chunks = 16 * std::uint64_t{stretch.unit_count};
  std::uint64_t steps = std::max<std::uint64_t>(kFairChunkSteps, foreseen / most_chunks + 1);
  steps = std::min<std::uint64_t>(steps, std::uint64_t{1} << 31);
  stretch.start_seed = start_seed;
  stretch.chunk_steps = static_cast<std::uint32_t>(steps);
  stretch.chunk_jump = JumpOf(steps);
  stretch.chunk_count = static_cast<std::size_t>(foreseen / steps + 1);
  // Some four takes a thread.
  stretch.chunks_per_take = std::max<std::size_t>(1, stretch.chunk_count / (4 * threads_));
  stretch.chunk_seeds.resize(stretch.chunk_count);
  stretch.chunk_draws.resize(stretch.chunk_count);
}

void ParallelSampler::PlaceFairUnits(std::uint64_t start) {
  Stretch& stretch = *stretch_;
  std::size_t chunk = 0;
  std::uint64_t draws_before = 0;  // those of the chunks before `chunk`
  for (std::size_t u = 0; u < stretch.unit_count; ++u) {
    Unit& unit = stretch.units[u];
    // Two draws a point: the unit's first point takes this draw's X.
    const std::uint64_t draw = 2 * (unit.first_pass - start);
    for (;;) {
      if (chunk == stretch.chunk_count) {
        // More steps than foreseen: counted here, one chunk after another.
        const std::uint32_t seed =
            JumpOf(std::uint64_t{chunk} * stretch.chunk_steps).Apply(stretch.start_seed);
        stretch.chunk_seeds.push_back(seed);
        stretch.chunk_draws.push_back(
            CountFairDraws(seed, stretch.chunk_steps, stretch.geometry.Bound));
        ++stretch.chunk_count;
      }
      if (draws_before + stretch.chunk_draws[chunk] > draw) break;
      draws_before += stretch.chunk_draws[chunk++];
    }
    unit.fair_chunk = chunk;
    unit.fair_skip = draw - draws_before;
  }
}

void ParallelSampler::FormatUnits() {
  Stretch& stretch = *stretch_;
  for (;;) {
    const std::size_t index = stretch.next_to_format.fetch_add(1, std::memory_order_relaxed);
    if (index >= stretch.unit_count) return;
    Unit& unit = stretch.units[index];
    std::int64_t inside = unit.inside_before;
    for (std::size_t b = 0; b < unit.block_count; ++b) {
      Block& block = unit.blocks[b];
      inside += block.end.InsideCount;
      if (block.last_pass % kInterval != 0) continue;
      // A refresh comes after a pass of the stretch, so its total is not 0,
      // the one that Format cannot take.
      block.values = StatisticsPanel::Format(inside, static_cast<std::int64_t>(block.last_pass));
    }
    unit.formatted.store(true, std::memory_order_release);
  }
}

void ParallelSampler::ShowUnit(SampledRun& run, const Unit& unit, std::uint8_t* pixels) {
  const auto column = static_cast<std::int16_t>(run.Side);
  std::size_t hit = 0;
  for (std::size_t b = 0; b < unit.block_count; ++b) {
    const Block& block = unit.blocks[b];
    for (; hit < block.hits_end; ++hit) {
      std::uint8_t& pixel = pixels[unit.hits[hit]];
      if (pixel < kWhite) ++pixel;
    }
    run.AdvanceBy(block.last_pass - static_cast<std::uint64_t>(run.TotalCount), block.end);
    if (!stretch_->panel || block.last_pass % kInterval != 0) continue;
    run.Panel.Refresh(column, run.InsideCount, run.TotalCount,
                      stretch_->format_ahead ? &block.values : nullptr);
  }
}

void ParallelSampler::Sample(SampledRun& run, const SamplingGeometry& geometry, WhiteArea white,
                             std::uint64_t passes, const SamplingOptions& options) {
  PIDEMO_ASSERT(white.FineX != 0 && white.FineY != 0,
                "ParallelSampler::Sample: no white area; before the square is white, sample on "
                "one thread (the hit log would hold nearly every point)");
  PIDEMO_ASSERT(passes >= 1 && passes <= kLongestStretch,
                "ParallelSampler::Sample: a stretch of 0 passes or more than kLongestStretch; "
                "cut it into stretches of at most kLongestStretch");
  Stretch& stretch = *stretch_;

  stretch.panel = options.Panel == PanelUpdates::kOn;
  stretch.format_ahead = stretch.panel && run.Panel.Observed();

  // 1. Blocks end at the refreshes; units of kBlocksPerUnit blocks. When
  // every refresh of the stretch only notes its counts (Refresh), the
  // last one's replace the others', and a unit is one block up to it or
  // past it, as long as kBlocksPerUnit refreshes apart.
  const auto start = static_cast<std::uint64_t>(run.TotalCount);
  const std::uint64_t end = start + passes;
  const std::uint32_t start_seed = run.Random.RandomSeed;
  const bool only_noting = stretch.panel && !stretch.format_ahead &&
                           run.Panel.RefreshesOnlyNoteWithin(run.InsideCount, run.TotalCount,
                                                             static_cast<std::int64_t>(passes));
  const std::uint64_t last_refresh = end / kInterval * kInterval;
  std::size_t units = 0;
  for (std::uint64_t pass = start; pass < end;) {
    Unit& unit = stretch.units[units++];
    unit.first_pass = pass;
    // Two steps a point; the Halton points leave RandomSeed as it is, and
    // the fair draw's units are placed once its draws are counted.
    unit.random_seed = options.Source == PointSource::kOriginal
                           ? JumpOf(2 * (pass - start)).Apply(start_seed)
                           : start_seed;
    unit.block_count = 0;
    unit.formatted.store(false, std::memory_order_relaxed);
    if (only_noting) {
      const std::uint64_t unit_end = std::min(pass + kBlocksPerUnit * kInterval, end);
      if (pass < last_refresh && last_refresh < unit_end) {
        unit.blocks[unit.block_count++].last_pass = last_refresh;
      }
      unit.blocks[unit.block_count++].last_pass = pass = unit_end;
      continue;
    }
    while (unit.block_count < kBlocksPerUnit && pass < end) {
      pass = std::min((pass / kInterval + 1) * kInterval, end);
      unit.blocks[unit.block_count++].last_pass = pass;
    }
  }
  stretch.geometry = geometry;
  stretch.white = white;
  stretch.path = options.Path;
  stretch.source = options.Source;
  stretch.unit_count = units;
  const bool fair = options.Source == PointSource::kFair;
  stretch.chunk_count = 0;
  if (fair) PlanFairChunks(start_seed, 2 * (stretch.units[units - 1].first_pass - start));
  stretch.next_to_count.store(0, std::memory_order_relaxed);
  stretch.counted.store(0, std::memory_order_relaxed);
  stretch.starts_known.store(!fair, std::memory_order_relaxed);
  stretch.next_to_sample.store(0, std::memory_order_relaxed);
  stretch.sampled.store(0, std::memory_order_relaxed);
  stretch.counts_known.store(false, std::memory_order_relaxed);
  stretch.next_to_format.store(0, std::memory_order_relaxed);
  ++stretch.generation;
  stretch.open = true;
  {
    const std::lock_guard lock(mutex_);
    if (stretch.sleepers != 0) wake_.notify_all();
  }

  // However this ends, the workers must be let through and out of the
  // stretch before anything of it goes.
  struct Closing {
    Stretch& closed;
    ~Closing() {
      // Whatever is left undone stays undone: a unit whose start is not
      // known yet must not be sampled.
      closed.next_to_count.store(kNothingLeft, std::memory_order_relaxed);
      closed.next_to_sample.store(kNothingLeft, std::memory_order_relaxed);
      closed.starts_known.store(true, std::memory_order_release);
      closed.counts_known.store(true, std::memory_order_release);
      closed.open = false;
      AwaitReady([&] { return closed.active == 0; });
    }
  } closing{stretch};

  // 2. For the fair draw, where each unit starts: the draws of the
  // generator's steps counted in chunks, on this thread too.
  if (fair) {
    CountChunks();
    AwaitOrRethrow(
        [&] { return stretch.counted.load(std::memory_order_acquire) == stretch.chunk_count; });
    PlaceFairUnits(start);
    stretch.starts_known.store(true, std::memory_order_release);
  }

  // 3. Sampling, on this thread too.
  caller_scratch_.resize(kLongestBlock);
  SampleUnits(caller_scratch_);
  AwaitOrRethrow([&] { return stretch.sampled.load(std::memory_order_acquire) == units; });

  // 4. The counts before each unit, for the formatting.
  std::int64_t inside = run.InsideCount;
  for (std::size_t u = 0; u < units; ++u) {
    Unit& unit = stretch.units[u];
    unit.inside_before = inside;
    for (std::size_t b = 0; b < unit.block_count; ++b) inside += unit.blocks[b].end.InsideCount;
  }
  stretch.counts_known.store(true, std::memory_order_release);

  // 5. The picture and the panel, in order.
  std::uint8_t* const pixels = geometry.Pixels;
  for (std::size_t u = 0; u < units; ++u) {
    const Unit& unit = stretch.units[u];
    if (stretch.format_ahead) {
      AwaitOrRethrow([&] { return unit.formatted.load(std::memory_order_acquire); });
    }
    ShowUnit(run, unit, pixels);
  }
}

}  // namespace pidemo
