// `quorveld --check` as a sysop runs it: the whole report of the bundled
// example, and that no file is changed, whatever the configuration says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/config_file.h"
#include "support/example.h"
#include "support/program.h"
#include "support/system.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

std::string golden(const std::string& name) {
  std::ifstream file(std::string(QUORVELD_GOLDEN) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Every entry under the folder with its kind, size, time of last change and
// bytes: equal before and after only if nothing was created, removed,
// written or touched.
std::string fingerprint(const std::string& folder) {
  std::ostringstream print;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    print << entry.path().string() << ' ' << entry.is_directory() << ' '
          << entry.last_write_time().time_since_epoch().count();
    if (entry.is_regular_file()) {
      std::ifstream file(entry.path(), std::ios::binary);
      print << ' ' << entry.file_size() << ' ' << file.rdbuf();
    }
    print << '\n';
  }
  return print.str();
}

// The report with the folder it was made in, as the system names it, written
// as {folder}, so that it compares with a recorded one.
std::string without_folder(std::string report, const ScratchFolder& folder) {
  const std::string lead = "Relative paths, taken from the folder a run starts in:\n  ";
  std::size_t at = report.find(lead);
  if (at == std::string::npos) {
    return report;
  }
  std::size_t start = at + lead.size();
  std::string named = report.substr(start, report.find('\n', start) - start);
  std::string base = std::filesystem::path(folder.path()).filename().string();
  EXPECT_TRUE(named.ends_with(base)) << named << " is not " << folder.path();
  for (const auto& [from, to] : {std::pair{path_in_folder(named, ""), std::string("{folder}/")},
                                 std::pair{named, std::string("{folder}")}}) {
    for (std::size_t found = report.find(from); found != std::string::npos;
         found = report.find(from, found + to.size())) {
      report.replace(found, from.size(), to);
    }
  }
  return report;
}

TEST(CheckProgram, ReportsTheBundledExample) {
  ScratchFolder folder;
  copy_example(folder);
  ProgramResult result = run_program(folder, {"--check"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.errors, "");
  // Recorded when it was read at 80 columns and found right.
  EXPECT_EQ(without_folder(result.output, folder), golden("check-example.txt"));
}

TEST(CheckProgram, ChangesNoFile) {
  const std::string log = "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n";
  struct Case {
    const char* name;
    std::map<int, std::string> values;
  };
  const Case cases[] = {
      {"bulletins to be created", {}},
      {"bulletins to be overwritten", {{kAnsiPathValue, "OLD.ANS"}, {kRipPathValue, "OLD.RIP"}}},
      {"a bulletin that is the log", {{kAsciiPathValue, "MAIL.LOG"}}},
      {"a bulletin that is the configuration", {{kRipPathValue, "QUORVELD.CFG"}}},
      {"one bulletin twice", {{kAsciiPathValue, "OUT.ANS"}}},
      {"a bulletin in a missing folder", {{kAnsiPathValue, "gone/OUT.ANS"}}},
      {"a bulletin that is a folder", {{kAnsiPathValue, "sub"}}},
      {"a bulletin in a folder", {{kAnsiPathValue, "sub/OUT.ANS"}}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file(c.values));
    folder.put("MAIL.LOG", log);
    folder.put("OLD.ANS", "last night's\r\n");
    folder.put("OLD.RIP", "");
    std::filesystem::create_directory(folder.path("sub"));
    std::string before = fingerprint(folder.path());
    ProgramResult result = run_program(folder, {"--check", "QUORVELD.CFG"});
    EXPECT_NE(result.exit_code, -1) << c.name;
    EXPECT_EQ(fingerprint(folder.path()), before) << c.name;
  }
}

TEST(CheckProgram, TakesTheConfigurationAsARunDoes) {
  ScratchFolder folder;
  copy_example(folder);
  std::filesystem::rename(folder.path("QUORVELD.CFG"), folder.path("OTHER.CFG"));
  ProgramResult named = run_program(folder, {"--check", "OTHER.CFG"});
  EXPECT_EQ(named.exit_code, 0);
  EXPECT_TRUE(named.output.starts_with("QUORVELD 1.60 check of OTHER.CFG\n")) << named.output;
  ProgramResult two = run_program(folder, {"--check", "OTHER.CFG", "MORE.CFG"});
  EXPECT_EQ(two.exit_code, 2);
  EXPECT_TRUE(two.output.starts_with("QUORVELD 1.60 check of QUORVELD.CFG\n")) << two.output;
}

// A terminal for standard output, from script(1) where it is installed.
TEST(CheckProgram, PaintsOnATerminalUnlessNoColourIsSet) {
  ScratchFolder folder;
  copy_example(folder);
  folder.put("QUORVELD.CFG", config_file({{kRipPathValue, "none"}}));
  folder.put("MAIL.LOG", "");
  auto on_terminal = [&](const std::string& environment) {
    TerminalRun run = run_on_a_terminal(folder.path(), "--check", environment);
    EXPECT_EQ(run.exit_code, 1);
    return run.output;
  };
  if (TerminalRun probe = run_on_a_terminal(folder.path(), "--version", ""); !probe.made) {
    GTEST_SKIP() << "no terminal can be made for standard output here: " << probe.why_not;
  }
  EXPECT_NE(on_terminal("").find("\x1B[1;33mwarning\x1B[0m"), std::string::npos);
  EXPECT_EQ(on_terminal("NO_COLOR=1").find('\x1B'), std::string::npos);
  EXPECT_EQ(run_program(folder, {"--check"}).output.find('\x1B'), std::string::npos);
}

}  // namespace
}  // namespace quorveld
