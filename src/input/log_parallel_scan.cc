#include "input/log_parallel_scan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "input/log_block_path.h"
#include "input/log_format.h"
#include "input/log_line_path.h"

namespace quorveld {
namespace {

constexpr std::uint64_t kNoEdge = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
// How often the waiting thread reports the lines read so far: a little
// slower than the terminal's repaint limit, so that every report is painted.
constexpr std::chrono::milliseconds kReportInterval{50};

// One chunk of the log as a file of its own: the bytes from `start`, read at
// their offsets, up to and including the first line feed at or after offset
// `edge - 1` (none when the chunk starts at `edge` or later), and never past
// `limit`.
class ChunkFile final : public InputFile {
 public:
  ChunkFile(InputFile& log, std::uint64_t start, std::uint64_t edge, std::uint64_t limit)
      : log_(log), start_(start), edge_(edge), limit_(limit), position_(start) {
    ended_ = edge != kNoEdge && start >= edge;
  }

  Status read(char* buffer, std::size_t capacity, std::size_t* count) override {
    *count = 0;
    if (ended_ || position_ >= limit_) {
      return Status::success();
    }
    capacity = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, limit_ - position_));
    Status status = log_.read_at(position_, buffer, capacity, count);
    if (!status.ok()) {
      return status;
    }
    if (edge_ != kNoEdge && position_ + *count >= edge_) {
      std::size_t from =
          edge_ - 1 > position_ ? static_cast<std::size_t>(edge_ - 1 - position_) : 0;
      if (const void* line_feed = std::memchr(buffer + from, '\n', *count - from)) {
        *count = static_cast<std::size_t>(static_cast<const char*>(line_feed) - buffer) + 1;
        ended_ = true;
      }
    }
    position_ += *count;
    return status;
  }
  FileId id() const override { return log_.id(); }
  // What is left of the log from the chunk's start, so that the reader
  // tells bytes after a Ctrl-Z as it would for the whole log.
  std::uint64_t size() const override { return log_.size() - std::min(log_.size(), start_); }
  std::uint64_t position() const { return position_; }

 private:
  InputFile& log_;
  std::uint64_t start_;
  std::uint64_t edge_;
  std::uint64_t limit_;
  std::uint64_t position_;
  bool ended_;
};

// Where the chunk cut at `cut` starts: just after the first line feed at or
// after offset `cut - 1`; at the log's end when there is none.
Status chunk_start(InputFile& log, std::uint64_t cut, std::uint64_t* start) {
  *start = 0;
  if (cut == 0) {
    return Status::success();
  }
  char bytes[4096];
  for (std::uint64_t at = cut - 1;;) {
    std::size_t count = 0;
    Status status = log.read_at(at, bytes, sizeof bytes, &count);
    if (!status.ok() || count == 0) {
      *start = at;
      return status;
    }
    if (const void* line_feed = std::memchr(bytes, '\n', count)) {
      *start = at + static_cast<std::uint64_t>(static_cast<const char*>(line_feed) - bytes) + 1;
      return Status::success();
    }
    at += count;
  }
}

// What one chunk found. Its totals are its own counts added from zero; the
// lines and begin lines are its own too.
struct ChunkResult {
  LogStats stats;
  PeriodTrail period;
  std::optional<DayTally> days;  // when the days are wanted
  bool negative_count = false;
  bool ended_at_ctrl_z = false;
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // the offset after the last byte read
  Status status;
};

// The chunks and what the threads share while they scan them.
class ChunkScan {
 public:
  ChunkScan(TextReader& log, std::uint64_t chunk_bytes, const DayTally* days)
      : log_(log), file_(log.file()), chunk_bytes_(std::max<std::uint64_t>(chunk_bytes, 1)) {
    std::uint64_t size = file_.size();
    results_.resize(static_cast<std::size_t>(
        std::max<std::uint64_t>(1, size / chunk_bytes_ + (size % chunk_bytes_ != 0 ? 1 : 0))));
    if (days != nullptr) {
      for (ChunkResult& result : results_) {
        result.days.emplace(days->settings());
      }
    }
  }

  // Scans chunks, one after another in the order they are handed out,
  // until none is left.
  void work();
  std::int64_t lines_so_far() const { return lines_.load(std::memory_order_relaxed); }
  std::vector<ChunkResult>& results() { return results_; }
  InputFile& file() { return file_; }

 private:
  void scan_chunk(std::size_t k, std::unique_ptr<TextReader>& own, TextReader*& reader);

  TextReader& log_;
  InputFile& file_;
  std::uint64_t chunk_bytes_;
  std::vector<ChunkResult> results_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::int64_t> lines_{0};
};

void ChunkScan::work() {
  std::unique_ptr<TextReader> own;
  TextReader* reader = nullptr;
  for (std::size_t k; (k = next_.fetch_add(1)) < results_.size();) {
    scan_chunk(k, own, reader);
  }
}

void ChunkScan::scan_chunk(std::size_t k, std::unique_ptr<TextReader>& own, TextReader*& reader) {
  ChunkResult& result = results_[k];
  result.status = chunk_start(file_, k * chunk_bytes_, &result.start);
  if (!result.status.ok()) {
    return;
  }
  bool last = k + 1 == results_.size();
  ChunkFile chunk(file_, result.start, last ? kNoEdge : (k + 1) * chunk_bytes_, kNoLimit);
  // The first chunk goes to the caller's reader, the others to a reader of
  // the thread's own.
  if (reader == nullptr) {
    if (k == 0) {
      reader = &log_;
    } else {
      own = std::make_unique<TextReader>(chunk, log_.buffer_size());
      reader = own.get();
    }
  }
  reader->restart(chunk);
  ScanTally tally(&result.stats, result.days ? &*result.days : nullptr);
  std::int64_t counted = 0;
  ProgressHook count_lines = [&](std::int64_t lines) {
    lines_.fetch_add(lines - counted, std::memory_order_relaxed);
    counted = lines;
  };
  result.status = scan_blocks(*reader, count_lines, &tally);
  result.period = std::move(tally.period);
  result.negative_count = tally.negative_count;
  result.ended_at_ctrl_z = reader->ended_at_ctrl_z();
  result.end = chunk.position();
}

// Scans [start, end) of the log again in one pass, its totals added to
// those of *stats and its days told to `days`: the counts of a stretch
// holding a negative one must be added in order.
Status add_totals_in_order(TextReader& reader, InputFile& log, std::uint64_t start,
                           std::uint64_t end, LogStats* stats, DayTally* days) {
  ChunkFile stretch(log, start, kNoEdge, end);
  reader.restart(stretch);
  LogStats again;
  static_cast<MessageCounts&>(again) = *stats;
  ScanTally tally(&again, days);
  Status status = scan_blocks(
      reader, [](std::int64_t) {}, &tally);
  static_cast<MessageCounts&>(*stats) = again;
  return status;
}

// Runs `work` on up to `threads` threads, calling `report` on this thread
// about every kReportInterval until all have finished. Where the system
// cannot start a thread, fewer do the work; with none, this thread does it.
template <typename Work, typename Report>
void run_threads(int threads, Work work, Report report) {
  std::mutex mutex;
  std::condition_variable finished;
  int running = 0;
  auto run = [&] {
    work();
    std::lock_guard<std::mutex> lock(mutex);
    --running;
    finished.notify_one();
  };
  std::vector<std::thread> started;
  for (int i = 0; i < threads; ++i) {
    std::lock_guard<std::mutex> lock(mutex);
    try {
      started.emplace_back(run);
    } catch (const std::system_error&) {
      break;
    }
    ++running;
  }
  if (started.empty()) {
    work();
  }
  std::unique_lock<std::mutex> lock(mutex);
  while (running > 0) {
    finished.wait_for(lock, kReportInterval);
    lock.unlock();
    report();
    lock.lock();
  }
  lock.unlock();
  for (std::thread& thread : started) {
    thread.join();
  }
}

}  // namespace

int scan_threads_for(const InputFile& log) {
  if (!log.positional() || log.size() < kParallelLogSize) {
    return 1;
  }
  if (const char* wanted = std::getenv("QUORVELD_THREADS")) {
    char* end = nullptr;
    long count = std::strtol(wanted, &end, 10);
    if (end != wanted && *end == '\0' && count >= 1) {
      return static_cast<int>(std::min<long>(count, 64));
    }
  }
  int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors, 1, kMostScanThreads);
}

Status scan_log_in_parallel(TextReader& log, int threads, std::uint64_t chunk_bytes,
                            const ProgressHook& progress, LogStats* stats, DayTally* days) {
  ChunkScan scan(log, chunk_bytes, days);
  std::int64_t reported = 0;
  auto report = [&](std::int64_t lines) {
    if (lines != reported) {
      reported = lines;
      progress(lines);
    }
  };
  run_threads(
      threads, [&] { scan.work(); }, [&] { report(scan.lines_so_far()); });

  // The chunks in order, up to the first that ended at a Ctrl-Z: the data
  // ends there.
  std::optional<std::uint64_t> in_order_from;
  std::uint64_t end = 0;
  Status status;
  for (const ChunkResult& chunk : scan.results()) {
    if (!chunk.status.ok()) {
      status = chunk.status;
      break;
    }
    if (chunk.negative_count && !in_order_from) {
      in_order_from = chunk.start;
    }
    if (!in_order_from) {
      add_counts(chunk.stats, stats);
      if (days != nullptr) {
        days->absorb(*chunk.days);
      }
    }
    stats->lines += chunk.stats.lines;
    stats->begin_lines += chunk.stats.begin_lines;
    apply_period(chunk.period, stats);
    end = chunk.end;
    if (chunk.ended_at_ctrl_z) {
      break;
    }
  }
  if (status.ok() && in_order_from) {
    status = add_totals_in_order(log, scan.file(), *in_order_from, end, stats, days);
  }
  report(stats->lines);
  return status;
}

}  // namespace quorveld
