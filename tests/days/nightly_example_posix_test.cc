// The nightly job's examples of examples/nightly/ do what they say: the
// crontab's lines and the systemd service's commands, run as given on a
// copy of the bundled example (with its folders and the program put in),
// write the bulletins and the web page's JSON and print nothing but what
// they are for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/example.h"
#include "support/json.h"
#include "support/lines.h"
#include "support/program.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

// `command` with the example's folders and program made this test's: the
// program a script in the folder that starts it (after its emulator, in a
// cross build), so that a command quoted inside the example's stays whole.
std::string made_here(std::string command, const ScratchFolder& folder) {
  if (!folder.exists("bin/quorveld")) {
    std::filesystem::create_directory(folder.path("bin"));
    folder.put("bin/quorveld", "#!/bin/sh\nexec " + program_command() + " \"$@\"\n");
    std::filesystem::permissions(folder.path("bin/quorveld"), std::filesystem::perms::owner_all);
  }
  const std::pair<std::string, std::string> places[] = {
      {"/usr/bin/quorveld", folder.path("bin/quorveld")},
      {"/srv/bbs", folder.path()},
      {"/var/www/html", folder.path("www")},
  };
  for (const auto& [from, to] : places) {
    for (std::size_t at = command.find(from); at != std::string::npos;
         at = command.find(from, at + to.size())) {
      command.replace(at, from.size(), to);
    }
  }
  return command;
}

// Runs `command` in a fresh copy of the example; standard output and error
// are left in out.txt and errors.txt beside them.
int run_there(const std::string& command, const ScratchFolder& folder) {
  return run_shell("( " + made_here(command, folder) + " ) >'" + folder.path("out.txt") + "' 2>'" +
                   folder.path("errors.txt") + "' </dev/null");
}

void expect_the_night_done(const ScratchFolder& folder, const std::string& what) {
  EXPECT_EQ(folder.get("errors.txt"), "") << what;
  EXPECT_TRUE(folder.exists("MAILSTAT.ANS")) << what;
  std::optional<Json> stats = parse_json(folder.get("www/stats.json"));
  ASSERT_TRUE(stats) << what << ": " << folder.get("www/stats.json");
  EXPECT_EQ((*stats)["totals"]["inbound"].number, 454) << what;
  EXPECT_FALSE(folder.exists("www/stats.json.new")) << what;
}

TEST(NightlyExamples, TheCrontabsLinesRunAsTheySay) {
  std::vector<std::string> commands;
  for (const std::string& line :
       lines_of(read_whole_file(std::string(QUORVELD_EXAMPLES) + "/nightly/crontab"))) {
    if (line.empty() || line.starts_with("#")) {
      continue;
    }
    std::size_t at = 0;
    for (int field = 0; field < 5; ++field) {
      at = line.find(' ', at) + 1;
    }
    commands.push_back(line.substr(at));
  }
  ASSERT_EQ(commands.size(), 2u);
  ScratchFolder folder;
  copy_example(folder);
  std::filesystem::create_directory(folder.path("www"));
  ASSERT_EQ(run_there(commands[0], folder), 0) << made_here(commands[0], folder);
  EXPECT_EQ(folder.get("out.txt"), "") << "cron would mail it";
  expect_the_night_done(folder, "the nightly line");
  ASSERT_EQ(run_there(commands[1], folder), 0) << made_here(commands[1], folder);
  EXPECT_TRUE(folder.get("out.txt").starts_with("The 4 days in MAIL.LOG from 2026-12-18 on\n"))
      << folder.get("out.txt");
}

TEST(NightlyExamples, TheSystemdServicesCommandsRunAsTheySay) {
  ScratchFolder folder;
  copy_example(folder);
  std::filesystem::create_directory(folder.path("www"));
  int commands = 0;
  const std::string service = std::string(QUORVELD_EXAMPLES) + "/nightly/quorveld.service";
  for (const std::string& line : lines_of(read_whole_file(service))) {
    if (line.starts_with("ExecStart=")) {
      ++commands;
      std::string command = "cd /srv/bbs && " + line.substr(std::string("ExecStart=").size());
      EXPECT_EQ(run_there(command, folder), 0) << made_here(command, folder);
      EXPECT_EQ(folder.get("out.txt"), "") << "the journal would keep it";
    }
  }
  EXPECT_EQ(commands, 2);
  expect_the_night_done(folder, "the service");
}

}  // namespace
}  // namespace quorveld
