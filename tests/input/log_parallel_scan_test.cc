// The parallel scan against the exact line path: every count of threads
// from 1 to 8 and chunks small enough to put their edges everywhere, on
// generated logs that hold every case the block path leaves to the line
// path, counts at and past the 64-bit limit followed by negative ones,
// Ctrl-Zs, begin and exit lines everywhere, read errors and no final line
// feed.
#include "input/log_parallel_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "input/log_line_path.h"
#include "system/native_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/reference_days.h"
#include "testing/reference_scan.h"

namespace quorveld {
namespace {

using testing_support::Reference;
using testing_support::same_stats;

// A log of whole runs and stray lines, each line picked at random.
std::string generate_log(std::mt19937& random, int lines) {
  // The order matters below: entries 6 to 12 are the seven plain counting lines, from which the
  // long lines take their keywords. A line put in before them would shift that choice.
  const std::string kLines[] = {
      "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26 (nightly)\r\n",
      "+ DERIV  04:00:00  Begin Alexi/Mail 2.10, 22Dec26\r\n",
      "+ 05:00:00  Begin Alexi/Mail 2.10\r\n",  // no date
      "+ 06:00:00  Begin Alexi/Mail 2, 1Jan\n",
      "+ 03:15:17  Exiting with errorlevel 0\r\n",
      "+ DERIV  04:00:09  Exiting with errorlevel 3\r\n",
      "  Total inbound messages processed: 142\r\n",
      "  Total outbound messages written: 61\r\n",
      "  Echomail imported: 12 of 13\r\n",
      "  Echomail exported: 58\r\n",
      "  Netmail imported: 4\r\n",
      "  Netmail exported: 3\r\n",
      "  Messages in unknown areas (dumped): 7\r\n",
      "  Echomail imported: 9223372036854775000\r\n",
      "  Echomail imported: 12345678901234567890123\r\n",
      "  Echomail imported: -5\r\n",
      "  Netmail exported: -9223372036854775000\r\n",
      "  Netmail exported: +8 and: 9\r\n",
      "stray\rcarriage return Echomail exported:\r 5\r\n",
      " Netmail imported: 1\r\r\n",
      "\r\n",
      "\n",
      "chatter: nothing to count here\r\n",
  };
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kLines) - 1);
  std::uniform_int_distribution<int> chance(0, 999);
  std::string log;
  for (int line = 0; line < lines; ++line) {
    int roll = chance(random);
    if (roll < 30) {
      // A long line, with a keyword inside its first piece or past it.
      std::size_t length = roll < 10 ? 600 : 255 + static_cast<std::size_t>(roll % 4);
      std::string text(length, '.');
      // Takes up to 24 characters after the first space. A shorter entry, such as the one of
      // imported netmail, brings its own line end along and so cuts the long line in two.
      std::string keyword = kLines[6 + static_cast<std::size_t>(roll) % 7].substr(1, 24);
      // The keyword has at most 24 characters and starts at least 30 before the end, so the
      // replacement stays inside the text and its length does not change.
      text.replace(static_cast<std::size_t>(chance(random)) % (length - 30), keyword.size(),
                   keyword);
      log += text + "\r\n";
    } else if (roll < 33) {
      // No line end is added, so whatever comes next stands on the same line as the Ctrl-Z.
      log.push_back('\x1A');
    } else {
      log += kLines[pick(random)];
    }
  }
  // About three logs in ten end this way; the others end with whatever was picked last.
  if (chance(random) < 300) {
    log += "+ 07:00:00  Exiting with errorlevel 1";  // no final line feed
  }
  return log;
}

// One scan's result in the form same_stats compares, with what the progress reports showed.
struct Outcome {
  Reference found;
  bool ok = false;
  // Turns false for good once a progress report is not above the one before. Only in_parallel
  // checks it.
  bool rising = true;
};

// Gives the result the parallel scans are measured against. The line count is the last one
// reported to the progress callback.
Outcome by_lines(MemoryFileSystem& files) {
  std::unique_ptr<InputFile> file;
  EXPECT_TRUE(files.open_log("MAIL.LOG", &file).ok());
  TextReader reader(*file, 512);
  Outcome outcome;
  outcome.ok =
      scan_log_by_lines(
          reader, [&](std::int64_t line) { outcome.found.lines = line; }, &outcome.found.stats)
          .ok();
  return outcome;
}

Outcome in_parallel(MemoryFileSystem& files, int threads, std::uint64_t chunk_bytes) {
  std::unique_ptr<InputFile> file;
  EXPECT_TRUE(files.open_log("MAIL.LOG", &file).ok());
  TextReader reader(*file, 512);
  Outcome outcome;
  outcome.ok = scan_log_in_parallel(
                   reader, threads, chunk_bytes,
                   [&](std::int64_t line) {
                     // The comparison must come before the new count is stored, or it would
                     // compare the count with itself.
                     outcome.rising = outcome.rising && line > outcome.found.lines;
                     outcome.found.lines = line;
                   },
                   &outcome.found.stats)
                   .ok();
  return outcome;
}

TEST(ParallelScan, AgreesWithTheLinePathForEveryThreadCountAndChunkSize) {
  // The fixed seed repeats the same engine output on each run, but the standard leaves the
  // distributions' mapping to the library, so the logs may differ between libraries. The checks
  // after the loop show whether they still hold the cases needed.
  std::mt19937 random(20261225);
  int with_ctrl_z = 0;
  int negative_before_ctrl_z = 0;
  for (int round = 0; round < 12; ++round) {
    std::string log = generate_log(random, 60 + round * 12);
    MemoryFileSystem files;
    files.add_file("MAIL.LOG", log);
    // Rounds 3, 7 and 11 get reads of at most 4, 8 and 12 bytes, so a piece must be put together
    // from many reads.
    if (round % 4 == 3) {
      files.limit_reads_to(1 + round);  // short reads, as a slow disk may give
    }
    Outcome exact = by_lines(files);
    bool ctrl_z = log.find('\x1A') != std::string::npos;
    with_ctrl_z += ctrl_z;
    // A text not found gives npos, the largest value, so this also counts a log with a negative
    // count and no Ctrl-Z, and leaves out a log without a negative count.
    negative_before_ctrl_z += log.find(": -") < log.find('\x1A');
    for (std::uint64_t chunk_bytes : {1, 5, 61, 1000, 100000}) {
      for (int threads = 1; threads <= 8; ++threads) {
        Outcome parallel = in_parallel(files, threads, chunk_bytes);
        std::string where = "round " + std::to_string(round) + ", chunks of " +
                            std::to_string(chunk_bytes) + ", " + std::to_string(threads) +
                            " threads";
        ASSERT_TRUE(parallel.ok) << where;
        EXPECT_EQ(same_stats(parallel.found, exact.found), "") << where;
        // Lines past a Ctrl-Z may be counted before it is found.
        EXPECT_TRUE(parallel.rising || ctrl_z) << where;
      }
    }
  }
  // The generated logs hold what they are made for.
  EXPECT_GT(with_ctrl_z, 2);
  // Rising progress is demanded only of logs without a Ctrl-Z, so some of those are needed too.
  // The 12 is the number of rounds above and must change with it.
  EXPECT_GT(12 - with_ctrl_z, 2);
  EXPECT_GT(negative_before_ctrl_z, 2);
}

TEST(ParallelScan, FailsWhereTheLinePathFails) {
  std::mt19937 random(17);
  for (int round = 0; round < 40; ++round) {
    std::string log = generate_log(random, 60);
    MemoryFileSystem files;
    files.add_file("MAIL.LOG", log);
    // The offset may also be the log's very end, or lie behind a Ctrl-Z, so the line path need not
    // fail in every round.
    std::size_t fail_at = std::uniform_int_distribution<std::size_t>(0, log.size())(random);
    files.fail_reads_at("MAIL.LOG", fail_at);
    Outcome exact = by_lines(files);
    for (std::uint64_t chunk_bytes : {7, 200}) {
      for (int threads : {1, 3}) {
        Outcome parallel = in_parallel(files, threads, chunk_bytes);
        std::string where = "round " + std::to_string(round) + ", failing at " +
                            std::to_string(fail_at) + ", chunks of " + std::to_string(chunk_bytes) +
                            ", " + std::to_string(threads) + " threads";
        // Success has to agree in both directions. After a failure the stats are not compared, as
        // the two paths may have got to different places.
        ASSERT_EQ(parallel.ok, exact.ok) << where;
        if (exact.ok) {
          EXPECT_EQ(same_stats(parallel.found, exact.found), "") << where;
        }
      }
    }
  }
}

TEST(ParallelScan, AgreesOnLongLinesAcrossChunkEdges) {
  // The first line takes 40 bytes and the run of "=" the next 70000, so the keyword's part begins
  // at byte 70040.
  std::string log = "+ 01:00:00  Begin Alexi/Mail 2, 24Dec26\n" + std::string(70000, '=') +
                    "  Netmail imported: 5\r\n" + std::string(3000, 'x') + "\r" +
                    " Echomail imported: 2\n" + "+ 02:00:00  Exiting with errorlevel 0\n";
  MemoryFileSystem files;
  files.add_file("MAIL.LOG", log);
  Outcome exact = by_lines(files);
  // The first two sizes are shorter than the long line, which leaves chunks without any line end.
  // An edge at 70020 falls 20 bytes before the keyword's part, inside the same line.
  for (std::uint64_t chunk_bytes : {4096, 30000, 70020}) {
    for (int threads : {2, 4}) {
      Outcome parallel = in_parallel(files, threads, chunk_bytes);
      ASSERT_TRUE(parallel.ok);
      EXPECT_EQ(same_stats(parallel.found, exact.found), "") << chunk_bytes;
    }
  }
}

// generate_log's log with its runs spread over days: each date of a begin
// line becomes the next of a walk that mostly stays or goes forward, now and
// then back, through dates of which some are no dates. Without `negative`,
// no count is below zero, so that the chunks' days are joined rather than
// the log read again in order from the first negative count.
std::string generate_dated_log(std::mt19937& random, int lines, bool negative) {
  // Each entry has seven characters, as the replacement below relies on. "Xmas 26" and "30Feb27"
  // are no dates, and 01Jan27 comes in two spellings of one date.
  const std::string kDates[] = {"19Dec26", "20Dec26", "21Dec26", "22Dec26", "Xmas 26",
                                "23Dec26", "25Dec26", "30Feb27", "31Dec26", "01Jan27",
                                "01jan27", "03Jan27", "10Jan27"};
  std::string log = generate_log(random, lines);
  std::uniform_int_distribution<int> step(0, 19);
  std::size_t at = 0;
  for (std::size_t place = 0; (place = log.find("Dec26", place)) != std::string::npos;) {
    int roll = step(random);
    // Of 20 rolls, 6 keep the date, 13 go one on and stop at the last entry, and one goes back by
    // up to three. The inner minimum keeps the unsigned index from wrapping below zero.
    at = roll < 6    ? at
         : roll < 19 ? std::min(at + 1, std::size(kDates) - 1)
                     : at - std::min<std::size_t>(at, 3);
    // The match starts at the month, so the date begins two characters earlier. Seven characters
    // replace seven, which leaves the rest of the log in its place.
    log.replace(place - 2, 7, kDates[at]);
    // Moves past the date just written, which may contain "Dec26" itself and would otherwise be
    // found again.
    place += 5;
  }
  for (std::size_t place = 0; !negative && (place = log.find(": -", place)) != std::string::npos;) {
    // Writing a zero over the sign turns -5 into 05, which reads as 5, and keeps the length. The
    // match is gone afterwards, so the search moves on.
    log[place + 2] = '0';
  }
  return log;
}

// Days to keep, dates and grouping, alone and combined. Some limits, such as 27Dec26, are not
// among the dates of the walk, so a range must also work when its edge matches no run.
const DaySettings kDaySettings[] = {
    {kMostDaysKept, {}},
    {3, {}},
    {2, {read_log_date("22Dec26"), std::nullopt}},
    {kMostDaysKept, {std::nullopt, read_log_date("27Dec26")}},
    {2, {read_log_date("22Dec26"), read_log_date("29Dec26")}},
    {1, {read_iso_date("2027-01-01"), std::nullopt}},
    {3, {}, DayGrouping::kWeek},
    {kMostDaysKept, {read_log_date("23Dec26"), std::nullopt}, DayGrouping::kWeek},
    {2, {}, DayGrouping::kMonth},
};

// The totals, the days and the status of one scan. The callers look at ok first, as finish is
// called even after a failure.
struct DayOutcome {
  LogStats stats;
  LogDays days;
  bool ok = false;
};

// The days of the log through the line path alone, or with `threads`
// threads in chunks of `chunk_bytes`.
DayOutcome days_scanned(MemoryFileSystem& files, const DaySettings& settings, int threads = 0,
                        std::uint64_t chunk_bytes = 0) {
  std::unique_ptr<InputFile> file;
  EXPECT_TRUE(files.open_log("MAIL.LOG", &file).ok());
  TextReader reader(*file, 512);
  DayOutcome outcome;
  DayTally tally(settings);
  const auto progress = [](std::int64_t) {};
  // Both paths fill the same kind of tally, so a difference between them comes from the scan and
  // not from how the days are put together at the end.
  Status scanned = threads == 0 ? scan_log_by_lines(reader, progress, &outcome.stats, &tally)
                                : scan_log_in_parallel(reader, threads, chunk_bytes, progress,
                                                       &outcome.stats, &tally);
  outcome.ok = scanned.ok();
  outcome.days = tally.finish(&outcome.stats);
  return outcome;
}

// Both scans are held against days worked out from the log's text by the test support, the line
// path first: if it already differs, the trouble is not in joining chunks.
TEST(ParallelScan, FindsTheDaysOfTheReferenceForEveryThreadCountAndChunkSize) {
  std::mt19937 random(20261226);
  int rings_full = 0;
  for (int round = 0; round < 10; ++round) {
    // Every third round, from round 2 on, keeps its negative counts and so takes the way that
    // reads again in order; the other rounds join the chunks' days.
    std::string log = generate_dated_log(random, 80 + round * 15, round % 3 == 2);
    MemoryFileSystem files;
    files.add_file("MAIL.LOG", log);
    for (const DaySettings& settings : kDaySettings) {
      testing_support::ReferenceDays reference = testing_support::reference_days(log, settings);
      // Counts the pairs of log and settings with more rows than are kept, so that the last check
      // can tell that folding took place.
      rings_full += reference.days.earlier_days > 0;
      std::cerr << testing_support::days_text(reference.days) << " kept "
                << testing_support::counts_text(reference.kept) << reference.start_date << "|"
                << reference.end_date << "\n";
      std::string what = "round " + std::to_string(round) + ", keeping " +
                         std::to_string(settings.keep) +
                         (settings.range.any() ? " with dates" : "") + " by " +
                         std::to_string(static_cast<int>(settings.group));
      DayOutcome lines = days_scanned(files, settings);
      ASSERT_TRUE(lines.ok);
      EXPECT_EQ(same_days(lines.days, lines.stats, reference, settings.range.any()), "")
          << what << ", by lines";
      for (std::uint64_t chunk_bytes : {1, 61, 1000}) {
        for (int threads = 1; threads <= 8; ++threads) {
          DayOutcome parallel = days_scanned(files, settings, threads, chunk_bytes);
          std::string where = what + ", chunks of " + std::to_string(chunk_bytes) + ", " +
                              std::to_string(threads) + " threads";
          ASSERT_TRUE(parallel.ok) << where;
          EXPECT_EQ(same_days(parallel.days, parallel.stats, reference, settings.range.any()), "")
              << where;
        }
      }
    }
  }
  EXPECT_GT(rings_full, 10);
}

// The system's own positional reads, on a file of the machine's disk.
TEST(ParallelScan, ReadsANativeFileAtItsOffsets) {
  std::mt19937 random(3);
  std::string log = generate_log(random, 3000);
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("quorveld-parallel-" + std::to_string(random()));
  // Binary mode keeps the line ends as generated, and the temporary stream is closed at the end of
  // the statement, before the file is opened for the scan.
  std::ofstream(path, std::ios::binary) << log;
  std::unique_ptr<FileSystem> files = open_native_file_system();
  std::unique_ptr<InputFile> file;
  ASSERT_TRUE(files->open_log(path.string(), &file).ok());
  EXPECT_TRUE(file->positional());
  TextReader reader(*file);
  Reference parallel;
  // Rounding the third up makes three chunks cover the whole log: 100 bytes give chunks of 34, and
  // 3 * 34 = 102.
  ASSERT_TRUE(scan_log_in_parallel(
                  reader, 3, log.size() / 3 + 1, [](std::int64_t) {}, &parallel.stats)
                  .ok());
  // The progress callback ignores its reports here, so the line count is taken from the stats.
  parallel.lines = parallel.stats.lines;
  // Closes the file before it is removed, since Windows refuses to delete a file that is open in
  // the usual way. The reader must not be used after this.
  file.reset();
  std::filesystem::remove(path);
  EXPECT_EQ(same_stats(parallel, testing_support::reference_scan(log)), "");
}

// A log is scanned in parallel only when it is a large regular file.
class SizedFile final : public InputFile {
 public:
  // Stands in for a log of any size without holding its bytes; a read reports success with nothing
  // read, as at the end of a file.
  SizedFile(std::uint64_t size, bool positional) : size_(size), positional_(positional) {}
  Status read(char*, std::size_t, std::size_t* count) override {
    *count = 0;
    return Status::success();
  }
  FileId id() const override { return FileId(); }
  std::uint64_t size() const override { return size_; }
  bool positional() const override { return positional_; }

 private:
  std::uint64_t size_;
  bool positional_;
};

TEST(ParallelScan, TakesOnlyALargeRegularFile) {
  if (std::getenv("QUORVELD_THREADS") != nullptr) {
    GTEST_SKIP() << "QUORVELD_THREADS is set";
  }
  // The limit itself is already large enough: one byte less gives a single thread, and so does the
  // full size when the file cannot be read at offsets.
  EXPECT_EQ(scan_threads_for(SizedFile(kParallelLogSize - 1, true)), 1);
  EXPECT_EQ(scan_threads_for(SizedFile(kParallelLogSize, false)), 1);  // a pipe, a terminal
  int processors = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0 when the number is unknown, which the clamp raises to one
  // thread.
  EXPECT_EQ(scan_threads_for(SizedFile(kParallelLogSize, true)),
            std::clamp(processors, 1, kMostScanThreads));
}

}  // namespace
}  // namespace quorveld
