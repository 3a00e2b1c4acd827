/*
 * Checks scan_log on small handwritten logs: the period it finds, the counts it adds up, the line
 * numbers it reports and what is left after a read error. Logs given as strings pass through
 * scan(), which puts them into a MemoryFileSystem, reads them back through a TextReader and
 * gathers totals, reported numbers and status in one Scan. Tests of the period narrow those totals
 * to a Period, so that four strings compare and print as one value. WatchedLog replaces the
 * in-memory file where the order of reads and reports matters, because it looks at the reported
 * number from inside a read.
 */
#include "input/log_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "testing/memory_file_system.h"

namespace quorveld {
namespace {

struct Scan {
  LogStats stats;
  // The numbers given to the progress callback, in the order of the calls.
  std::vector<std::int64_t> progress;
  Status status;
};

// `fail_at` is a byte offset in the log; npos means that no read is made to fail. The status is
// handed back unchecked, so a test can still examine the totals of a scan that failed.
Scan scan(const std::string& log, std::size_t fail_at = std::string::npos) {
  MemoryFileSystem files;
  files.add_file("MAIL.LOG", log);
  if (fail_at != std::string::npos) {
    files.fail_reads_at("MAIL.LOG", fail_at);
  }
  std::unique_ptr<InputFile> file;
  EXPECT_TRUE(files.open_log("MAIL.LOG", &file).ok());
  TextReader reader(*file);
  Scan result;
  result.status = scan_log(
      reader, [&](std::int64_t line) { result.progress.push_back(line); }, &result.stats);
  return result;
}

struct Period {
  std::string start_date, start_time, end_date, end_time;
  bool operator==(const Period&) const = default;
};

// Lets a failed EXPECT_EQ print the fields instead of raw bytes. The bars keep empty fields and
// trailing spaces visible, as in [|||09:09:09].
std::ostream& operator<<(std::ostream& out, const Period& p) {
  return out << '[' << p.start_date << "|" << p.start_time << "|" << p.end_date << "|" << p.end_time
             << ']';
}

// The order must follow the declaration in Period: all four are strings, so a swapped pair would
// still compile.
Period period_of(const LogStats& stats) {
  return {stats.start_date, stats.start_time, stats.end_date, stats.end_time};
}

TEST(ScanLog, FindsThePeriod) {
  struct Case {
    const char* name;
    std::string log;
    Period period;
  };
  // The time is the eight characters from its column, whatever they are: in "+ 01:02  Begin"
  // column 2 gives "01:02  B". The date is at most seven characters after the first ", ", so
  // "1234567890" gives "1234567". A begin line sets both ends of the period, an exit line moves
  // the end time. In the piece boundary case the marker starts at character 250, so just six of
  // its characters fit into the first 256.
  const Case cases[] = {
      {"plain begin line: time from column 2",
       "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26 (nightly)\r\n",
       {"21Dec26", "03:15:02", "21Dec26", "03:15:02"}},
      {"DERIV begin line: time from column 9",
       "+ DERIV  03:14:58  Begin Alexi/Mail 2.10, 22Dec26\r\n",
       {"22Dec26", "03:14:58", "22Dec26", "03:14:58"}},
      {"date stops at the end of the text, never the line feed",
       "+ 03:15:02  Begin Alexi/Mail 2.10, Dec 2\r\n",
       {"Dec 2", "03:15:02", "Dec 2", "03:15:02"}},
      {"date of a last line without line feed",
       "+ 03:15:02  Begin Alexi/Mail 2, 12",
       {"12", "03:15:02", "12", "03:15:02"}},
      {"the first ', ' gives the date",
       "+ 01:02:03  Begin Alexi/Mail 2.10, 1234567890, x\n",
       {"1234567", "01:02:03", "1234567", "01:02:03"}},
      {"no ', ' gives no date",
       "+ 01:02:03  Begin Alexi/Mail 2.10\n",
       {"", "01:02:03", "", "01:02:03"}},
      {"the time is whatever stands in its columns",
       "+ 01:02  Begin Alexi/Mail \n",
       {"", "01:02  B", "", "01:02  B"}},
      {"line shorter than the time column",
       "  Begin Alexi/Mail \n",
       {"", "Begin Al", "", "Begin Al"}},
      {"two runs",
       "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
       "+ 03:15:17  Exiting with errorlevel 0\r\n"
       "+ DERIV  04:00:00  Begin Alexi/Mail 2.10, 22Dec26\r\n"
       "+ DERIV  04:00:09  Exiting with errorlevel 3\r\n",
       {"21Dec26", "03:15:02", "22Dec26", "04:00:09"}},
      {"exit line before any begin line",
       "+ 09:09:09  Exiting with errorlevel 1\n",
       {"", "", "", "09:09:09"}},
      {"exit line takes the start date when the end date is empty",
       "+ 01:00:00  Begin Alexi/Mail 2.10\n+ 02:00:00  Exiting with errorlevel 0\n",
       {"", "01:00:00", "", "02:00:00"}},
      {"a dated begin line, an undated one, then an exit line: the start date comes back",
       "+ 01:00:00  Begin Alexi/Mail 2.10, 21Dec26\n"
       "+ 01:30:00  Begin Alexi/Mail 2.10\n"
       "+ 02:00:00  Exiting with errorlevel 0\n",
       {"21Dec26", "01:00:00", "21Dec26", "02:00:00"}},
      {"one begin marker needs two spaces",
       "+ 01:00:00 Begin Alexi/Mail, 21Dec26\n",
       {"", "", "", ""}},
      {"keywords are case-sensitive", "+ 01:00:00  begin alexi/mail, 21Dec26\n", {"", "", "", ""}},
      {"a begin marker past a 256-character piece boundary is not seen",
       std::string(250, '.') + "  Begin Alexi/Mail , 21Dec26\n",
       {"", "", "", ""}},
      {"empty log", "", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(period_of(scan(c.log).stats), c.period) << c.name;
  }
}

TEST(ScanLog, AddsTheCounts) {
  struct Case {
    const char* name;
    std::string log;
    // A pointer to member, so that each row names the total it checks and one loop serves them
    // all.
    std::int64_t LogStats::*total;
    std::int64_t expected;
  };
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // The keyword " Netmail imported: " is 19 characters long. After 240 dots it would end at 259,
  // past the 256-character piece, and is missed; after 236 dots it ends at 255, which leaves room
  // for the 1 of 12 and gives a count of 1. A total that has reached either 64-bit limit is final:
  // a later -5 or 5 no longer moves it.
  const Case cases[] = {
      {"inbound", "  Total inbound messages processed: 142\r\n", &LogStats::inbound, 142},
      {"outbound", "  Total outbound messages written: 61\r\n", &LogStats::outbound, 61},
      {"echomail imported", "  Echomail imported: 12 of 13\r\n", &LogStats::echomail_imported, 12},
      {"echomail exported", "x Echomail exported: 58\n", &LogStats::echomail_exported, 58},
      {"netmail imported", " Netmail imported: 4", &LogStats::netmail_imported, 4},
      {"netmail exported", " Netmail exported: 3\n", &LogStats::netmail_exported, 3},
      {"dumped", " Messages in unknown areas (dumped): 7\n", &LogStats::dumped, 7},
      {"summed over lines", " Netmail imported: 4\n Netmail imported: 5\n",
       &LogStats::netmail_imported, 9},
      {"letters add 0", " Echomail imported: none\n", &LogStats::echomail_imported, 0},
      {"a space right after the keyword adds 0", " Echomail imported:  12\n",
       &LogStats::echomail_imported, 0},
      {"a count is read whole", " Echomail imported: 1234567\n", &LogStats::echomail_imported,
       1234567},
      {"a count past 16 bits stays whole", " Netmail imported: 40000\n",
       &LogStats::netmail_imported, 40000},
      {"only the first occurrence counts", " Netmail imported: 2 Netmail imported: 5\n",
       &LogStats::netmail_imported, 2},
      {"a negative count", " Netmail exported: -2\n", &LogStats::netmail_exported, -2},
      {"a count beyond 64 bits stays at the limit", " Echomail exported: 99999999999999999999\n",
       &LogStats::echomail_exported, kMax},
      {"a sum beyond 64 bits stays at the limit",
       " Echomail exported: 9223372036854775000\n Echomail exported: 9223372036854775000\n",
       &LogStats::echomail_exported, kMax},
      {"a total at the limit stays there",
       " Echomail exported: 99999999999999999999\n"
       " Echomail exported: -5\n",
       &LogStats::echomail_exported, kMax},
      {"a sum that reached the limit stays there",
       " Echomail exported: 9223372036854775000\n Echomail exported: 9223372036854775000\n"
       " Echomail exported: -5\n",
       &LogStats::echomail_exported, kMax},
      {"so does one at the lower limit",
       " Netmail exported: -99999999999999999999\n"
       " Netmail exported: 5\n",
       &LogStats::netmail_exported, std::numeric_limits<std::int64_t>::min()},
      {"a keyword split by a piece boundary is not seen",
       std::string(240, '.') + " Netmail imported: 5\n", &LogStats::netmail_imported, 0},
      {"a keyword inside the next piece is seen", std::string(256, '.') + " Netmail imported: 5\n",
       &LogStats::netmail_imported, 5},
      {"a count cut by a piece boundary", std::string(236, '.') + " Netmail imported: 12\n",
       &LogStats::netmail_imported, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan(c.log).stats.*c.total, c.expected) << c.name;
  }
}

TEST(ScanLog, OneLineMayBeBeginExitAndCountsAtOnce) {
  LogStats stats = scan(
                       "+ 05:06:07  Begin Alexi/Mail 2, 1Jan27  Exiting with errorlevel 0 "
                       "Netmail exported: 6 Echomail imported: 8\n")
                       .stats;
  // The date takes seven characters and "1Jan27" has six, so the space after it belongs to the
  // expected value.
  EXPECT_EQ(period_of(stats), (Period{"1Jan27 ", "05:06:07", "1Jan27 ", "05:06:07"}));
  EXPECT_EQ(stats.netmail_exported, 6);
  EXPECT_EQ(stats.echomail_imported, 8);
}

TEST(ScanLog, ReportsTheLinesReadSoFar) {
  // Whole lines go by blocks; a last line without a line feed is reported
  // on its own.
  Scan result = scan("a\n\n\r\n" + std::string(300, 'x') + "\nlast");
  // The 300 x's make two pieces, of 256 and 44 characters, so the whole lines number 1 + 1 + 1 + 2
  // = 5, and "last" is the sixth.
  EXPECT_EQ(result.progress, (std::vector<std::int64_t>{5, 6}));
  EXPECT_EQ(result.stats.lines, 6);
  EXPECT_TRUE(scan("").progress.empty());
}

TEST(ScanLog, CountsLinesPast16Bits) {
  Scan result = scan(std::string(40000, '\n'));
  // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
  ASSERT_FALSE(result.progress.empty());
  EXPECT_EQ(result.progress.back(), 40000);
  EXPECT_EQ(result.stats.lines, 40000);
}

// Hands out a log a few bytes a read and notes, at every read, the last
// number the scan reported.
class WatchedLog : public InputFile {
 public:
  // Keeps a reference to the caller's counter, not a copy, so the counter must outlive this object
  // and each read sees its current value.
  WatchedLog(std::string bytes, const std::int64_t& reported)
      : bytes_(std::move(bytes)), reported_(reported) {}
  Status read(char* buffer, std::size_t capacity, std::size_t* count) override {
    // Both notes are taken before any new byte is handed over, so they describe the moment at
    // which the scan asks for more.
    std::size_t delivered = std::min(bytes_.size(), position_);
    whole_lines_before_reads.push_back(
        std::count(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(delivered), '\n'));
    reported_at_reads.push_back(reported_);
    *count = std::min({capacity, bytes_.size() - delivered, std::size_t{1000}});
    // Once the log is used up the count is 0 and nothing is copied.
    std::copy_n(bytes_.data() + delivered, *count, buffer);
    position_ += *count;
    return Status::success();
  }
  FileId id() const override { return FileId(); }
  std::uint64_t size() const override { return bytes_.size(); }
  std::vector<std::int64_t> whole_lines_before_reads;
  std::vector<std::int64_t> reported_at_reads;

 private:
  std::string bytes_;
  const std::int64_t& reported_;
  std::size_t position_ = 0;
};

TEST(ScanLog, ReportsEveryWholeLineBeforeItReadsMore) {
  std::string log;
  for (int line = 0; line < 20000; ++line) {
    // Lines of 6 and 23 bytes keep the 1000-byte limit from falling on line ends: the first 1000
    // bytes hold 48 whole lines and part of the next.
    log += line % 7 ? "  Netmail imported: 1\r\n" : "short\n";
  }
  std::int64_t reported = 0;
  WatchedLog file(log, reported);
  TextReader reader(file);
  LogStats stats;
  ASSERT_TRUE(scan_log(
                  reader, [&](std::int64_t line) { reported = line; }, &stats)
                  .ok());
  // Compares read by read: after those first 1000 bytes, for example, 48 must have been reported
  // before the next read. A report that came late would differ here even if the final number were
  // right.
  EXPECT_EQ(file.reported_at_reads, file.whole_lines_before_reads);
  EXPECT_EQ(reported, 20000);
}

TEST(ScanLog, ReportsWhatACheckNeeds) {
  struct Case {
    const char* name;
    std::string log;
    std::int64_t lines;
    std::int64_t begin_lines;
  };
  const std::string begin = "+ 01:02:03  Begin Alexi/Mail 2, 1Jan27\r\n";
  // The 600 x's count as pieces of 256, 256 and 88 characters, hence three lines. A Ctrl-Z adds no
  // line of its own, and the begin line after one is not counted.
  const Case cases[] = {
      {"two begin lines among four", begin + "x\n" + begin + "\n", 4, 2},
      {"a begin marker twice is one begin line", "  Begin Alexi/Mail   Begin Alexi/Mail \n", 1, 1},
      {"a long line counts as its pieces", std::string(600, 'x') + "\n", 3, 0},
      {"a Ctrl-Z as the last byte", begin + "\x1A", 1, 1},
      {"nothing after a Ctrl-Z counts", begin + "\x1A" + begin, 1, 1},
      {"a Ctrl-Z first", "\x1A\n", 0, 0},
  };
  for (const Case& c : cases) {
    LogStats stats = scan(c.log).stats;
    EXPECT_EQ(stats.lines, c.lines) << c.name;
    EXPECT_EQ(stats.begin_lines, c.begin_lines) << c.name;
  }
}

TEST(ScanLog, ReportsAReadErrorAndKeepsWhatItFound) {
  std::string log = " Netmail imported: 4\n Netmail imported: 5\n";
  // The only 5 is the count on the second line, so the first line arrives whole and the second
  // breaks off before its number.
  Scan result = scan(log, log.find('5'));
  EXPECT_FALSE(result.status.ok());
  EXPECT_EQ(result.stats.netmail_imported, 4);
  // The unfinished second line is neither reported nor added to the total.
  EXPECT_EQ(result.progress, (std::vector<std::int64_t>{1}));
}

}  // namespace
}  // namespace quorveld
