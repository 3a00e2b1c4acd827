// The scanner against a plain reference: the whole log in memory, carriage
// returns dropped, cut at the first Ctrl-Z, split into pieces of at most 256
// characters one character at a time, and every keyword found with
// string_view::find. Both must agree on generated logs full of awkward cases.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "input/log_scanner.h"
#include "testing/memory_file_system.h"
#include "testing/reference_scan.h"

namespace quorveld {
namespace {

using testing_support::Reference;
using testing_support::reference_scan;
using testing_support::same_stats;

// A log made of pieces that provoke the scanner: keywords in every place,
// long lines that cut through them, lone and paired carriage returns, blank
// lines, signs, huge counts and now and then a Ctrl-Z.
std::string generate_log(std::mt19937& random) {
  const char* fragments[] = {
      " Total inbound messages processed: ",
      " Total outbound messages written: ",
      " Echomail imported: ",
      " Echomail exported: ",
      " Netmail imported: ",
      " Netmail exported: ",
      " Messages in unknown areas (dumped): ",
      "  Begin Alexi/Mail ",
      " Exiting with errorlevel ",
      " DERIV ",
      ", ",
      "12",
      "-7",
      "+3",
      "99999999999999999999",
      "40000",
      "1234567",
      " ",
      "  ",
      "\r\n",
      "\n",
      "\r",
      "x",
      "Total",
      " T",
      " E",
      " N",
      " M",
      " B",
      " D",
      " Begin",
      "03:15:02",
      "21Dec26",
      "\t5",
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
    } else if (roll < 30) {
      // Lines of 255 to 257 and of 600 characters, a keyword or marker
      // straddling or touching a 256-character boundary.
      const int lengths[] = {255, 256, 257, 600};
      int length = lengths[chance(random) % 4];
      std::string keyword = fragments[chance(random) % 10];
      int cut = 256 * (length / 256 == 2 ? 2 : 1) - static_cast<int>(chance(random) % 40);
      std::string line(static_cast<std::size_t>(length), '.');
      line.replace(static_cast<std::size_t>(std::max(0, cut - 20)),
                   std::min(keyword.size(), line.size() - std::max(0, cut - 20)), keyword);
      log += line + (roll % 2 ? "\n" : "\r\n");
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
                  reader,
                  [&](std::int64_t line) {
                    EXPECT_GT(line, result.lines);
                    result.lines = line;
                  },
                  &result.stats)
                  .ok());
  return result;
}

::testing::AssertionResult same(const Reference& fast, const Reference& slow) {
  std::string difference = same_stats(fast, slow);
  if (difference.empty()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << difference;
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

// Blocks of whole lines end near 64 KiB; lines of every length put keywords,
// carriage returns and a Ctrl-Z at and around every block edge.
TEST(ScanLogAgainstReference, AgreesAroundBlockEdges) {
  const std::string lines[] = {
      "  Netmail imported: 7\r\n",
      "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n",
      "+ DERIV  03:15:17  Exiting with errorlevel 0\r\n",
      "stray\rcarriage return Echomail exported:\r 5\r\n",
      std::string(300, '-') + " Echomail imported: 4\n",
  };
  constexpr std::size_t kBlock = 64 * 1024;
  for (std::size_t pad = kBlock - 330; pad < kBlock + 60; pad += 7) {
    for (const std::string& edge : lines) {
      std::string log;
      for (std::size_t filler = 0; log.size() + 40 < pad; ++filler) {
        log += lines[filler % 5].substr(0, 30) + "\n";
      }
      log += std::string(pad - std::min(pad, log.size()), 'x') + "\n";
      log += edge + edge + lines[1];
      std::string with_ctrl_z = log;
      with_ctrl_z.insert(pad + 1 + edge.size(), "\x1A");
      for (const std::string* bytes : {&log, &with_ctrl_z}) {
        Reference slow = reference_scan(*bytes);
        EXPECT_TRUE(same(fast_scan(*bytes, 0), slow)) << "pad " << pad << ", " << edge;
        EXPECT_TRUE(same(fast_scan(*bytes, 4093), slow)) << "pad " << pad << ", " << edge;
      }
    }
  }
}

TEST(ScanLogAgainstReference, AgreesOnLogsWithoutWholeLines) {
  for (const std::string& log :
       {std::string(), std::string(1000, '\n'), std::string("\r\n\r\r\n"),
        std::string(" Netmail imported: 3"), std::string(300000, 'x') + " Netmail imported: 3\n",
        std::string(" Netmail imported: 123456789012345678901234567890\n\x1A"),
        std::string(" Netmail imported: 1\r"), std::string("\x1A Netmail imported: 1\n")}) {
    Reference slow = reference_scan(log);
    EXPECT_TRUE(same(fast_scan(log, 0), slow)) << log.substr(0, 40);
    EXPECT_TRUE(same(fast_scan(log, 1), slow)) << log.substr(0, 40);
  }
}

}  // namespace
}  // namespace quorveld
