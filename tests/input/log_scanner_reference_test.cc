// The scanner against a plain reference: the whole log in memory, carriage
// returns dropped, cut at the first Ctrl-Z, split into pieces of at most 256
// characters one character at a time, and every keyword found with
// string_view::find. Both must agree on generated logs full of awkward cases.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "input/log_scanner.h"
#include "platform/memory_file_system.h"

namespace quorveld {
namespace {

std::vector<std::string> reference_pieces(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == '\x1A') {
      break;
    }
    if (c != '\r') {
      text.push_back(c);
    }
  }
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    piece.push_back(c);
    if (c == '\n' || piece.size() == 256) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) {
    pieces.push_back(piece);
  }
  return pieces;
}

std::int64_t reference_count(std::string_view value) {
  std::size_t at = 0;
  while (at < value.size() && std::string_view(" \t\n\v\f\r").find(value[at]) != std::string_view::npos) {
    ++at;
  }
  bool negative = at < value.size() && value[at] == '-';
  if (at < value.size() && (value[at] == '-' || value[at] == '+')) {
    ++at;
  }
  // Wide enough for any count of the generated logs.
  __int128 number = 0;
  for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
    number = number * 10 + (value[at] - '0');
    if (number > std::numeric_limits<std::int64_t>::max()) {
      number = static_cast<__int128>(std::numeric_limits<std::int64_t>::max()) + 1;
    }
  }
  number = negative ? -number : number;
  number = std::min<__int128>(number, std::numeric_limits<std::int64_t>::max());
  number = std::max<__int128>(number, std::numeric_limits<std::int64_t>::min());
  return static_cast<std::int64_t>(number);
}

std::int64_t clamp_add(std::int64_t a, std::int64_t b) {
  __int128 sum = static_cast<__int128>(a) + b;
  sum = std::min<__int128>(sum, std::numeric_limits<std::int64_t>::max());
  sum = std::max<__int128>(sum, std::numeric_limits<std::int64_t>::min());
  return static_cast<std::int64_t>(sum);
}

struct Reference {
  LogStats stats;
  std::int64_t lines = 0;
};

Reference reference_scan(const std::string& bytes) {
  const std::pair<std::string_view, std::int64_t LogStats::*> keywords[] = {
      {" Total inbound messages processed: ", &LogStats::inbound},
      {" Total outbound messages written: ", &LogStats::outbound},
      {" Echomail imported: ", &LogStats::echomail_imported},
      {" Netmail imported: ", &LogStats::netmail_imported},
      {" Netmail exported: ", &LogStats::netmail_exported},
      {" Echomail exported: ", &LogStats::echomail_exported},
      {" Messages in unknown areas (dumped): ", &LogStats::dumped},
  };
  Reference ref;
  LogStats& s = ref.stats;
  for (const std::string& piece : reference_pieces(bytes)) {
    ++ref.lines;
    std::string_view text = piece;
    if (!text.empty() && text.back() == '\n') {
      text.remove_suffix(1);
    }
    if (text.empty()) {
      continue;
    }
    std::size_t column = text.find(" DERIV ") != std::string_view::npos ? 9 : 2;
    std::string time = column < text.size() ? std::string(text.substr(column, 8)) : "";
    std::size_t comma = text.find(", ");
    std::string date = comma == std::string_view::npos ? "" : std::string(text.substr(comma + 2, 7));
    if (text.find("  Begin Alexi/Mail ") != std::string_view::npos) {
      if (!s.begin_seen) {
        s.start_time = time;
        s.start_date = date;
        s.begin_seen = true;
      }
      s.end_time = time;
      s.end_date = date;
    }
    if (text.find(" Exiting with errorlevel ") != std::string_view::npos) {
      if (s.end_date.empty()) {
        s.end_date = s.start_date;
      }
      s.end_time = time;
    }
    for (const auto& [keyword, total] : keywords) {
      std::size_t at = text.find(keyword);
      if (at != std::string_view::npos) {
        std::string_view value = text.substr(at + keyword.size());
        value = value.substr(0, value.find(' '));
        s.*total = clamp_add(s.*total, reference_count(value));
      }
    }
  }
  return ref;
}

// A log made of pieces that provoke the scanner: keywords in every place,
// long lines that cut through them, lone and paired carriage returns, blank
// lines, signs, huge counts and now and then a Ctrl-Z.
std::string generate_log(std::mt19937& random) {
  const char* fragments[] = {
      " Total inbound messages processed: ", " Total outbound messages written: ",
      " Echomail imported: ", " Echomail exported: ", " Netmail imported: ",
      " Netmail exported: ", " Messages in unknown areas (dumped): ", "  Begin Alexi/Mail ",
      " Exiting with errorlevel ", " DERIV ", ", ", "12", "-7", "+3", "99999999999999999999",
      "40000", "1234567", " ", "  ", "\r\n", "\n", "\r", "x", "Total", " T", " E", " N",
      " M", " B", " D", " Begin", "03:15:02", "21Dec26", "\t5",
  };
  std::uniform_int_distribution<int> pick(0, std::size(fragments) - 1);
  std::uniform_int_distribution<int> chance(0, 999);
  std::string log;
  int parts = std::uniform_int_distribution<int>(0, 600)(random);
  for (int i = 0; i < parts; ++i) {
    int roll = chance(random);
    if (roll < 15) {
      log.append(std::uniform_int_distribution<int>(200, 300)(random), '.');
    } else if (roll < 16) {
      log.push_back('\x1A');
    } else {
      log += fragments[pick(random)];
    }
  }
  return log;
}

Reference fast_scan(const std::string& bytes, std::size_t read_limit) {
  MemoryFileSystem files;
  files.add_file("MAIL.LOG", bytes);
  files.limit_reads_to(read_limit);
  std::unique_ptr<InputFile> file;
  EXPECT_TRUE(files.open_log("MAIL.LOG", &file).ok());
  TextReader reader(*file);
  Reference result;
  EXPECT_TRUE(scan_log(
                  reader, [&](std::int64_t line) { result.lines = line; }, &result.stats)
                  .ok());
  return result;
}

::testing::AssertionResult same(const Reference& fast, const Reference& slow) {
  const LogStats& a = fast.stats;
  const LogStats& b = slow.stats;
  if (fast.lines == slow.lines && a.inbound == b.inbound && a.outbound == b.outbound &&
      a.echomail_imported == b.echomail_imported && a.echomail_exported == b.echomail_exported &&
      a.netmail_imported == b.netmail_imported && a.netmail_exported == b.netmail_exported &&
      a.dumped == b.dumped && a.start_date == b.start_date && a.start_time == b.start_time &&
      a.end_date == b.end_date && a.end_time == b.end_time && a.begin_seen == b.begin_seen) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "lines " << fast.lines << " vs " << slow.lines << ", inbound " << a.inbound << " vs "
         << b.inbound << ", netmail imported " << a.netmail_imported << " vs "
         << b.netmail_imported << ", period [" << a.start_date << "|" << a.start_time << "|"
         << a.end_date << "|" << a.end_time << "] vs [" << b.start_date << "|" << b.start_time
         << "|" << b.end_date << "|" << b.end_time << "]";
}

TEST(ScanLogAgainstReference, AgreesOnGeneratedLogs) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 400; ++round) {
    std::string log = generate_log(random);
    Reference slow = reference_scan(log);
    for (std::size_t read_limit : {0, 1, 97}) {
      EXPECT_TRUE(same(fast_scan(log, read_limit), slow))
          << "round " << round << ", reads of " << read_limit;
    }
  }
}

TEST(ScanLogAgainstReference, AgreesOnKeywordsAtEveryPlaceAroundAPieceBoundary) {
  for (std::size_t lead = 200; lead < 300; ++lead) {
    for (const char* line_end : {"\n", "\r\n", "\r\r\n"}) {
      std::string log = std::string(lead, 'x') + " Netmail imported: 12 Echomail imported: 3" +
                        line_end + "+ 01:02:03  Begin Alexi/Mail 2, 1Jan27" + line_end;
      EXPECT_TRUE(same(fast_scan(log, 0), reference_scan(log))) << "lead " << lead;
    }
  }
}

TEST(ScanLogAgainstReference, AgreesAcrossManyBufferRefills) {
  std::mt19937 random(7);
  std::string log;
  while (log.size() < 3 * TextReader::kBufferSize) {
    log += generate_log(random);
    log.erase(std::remove(log.begin(), log.end(), '\x1A'), log.end());
  }
  Reference slow = reference_scan(log);
  EXPECT_TRUE(same(fast_scan(log, 0), slow));
  EXPECT_TRUE(same(fast_scan(log, 65521), slow));
}

}  // namespace
}  // namespace quorveld
