// The nightly job's examples of examples/nightly/ do what they say: the
// crontab's lines and the systemd service's commands, run as given on a
// copy of the bundled example (with its folders and the program put in),
// write the bulletins and the web page's JSON and print nothing but what
// they are for; the service is out of reach of all else, and its failure
// mails the sysop.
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

// Runs `command` in a fresh copy of the example on the day of its last
// night; standard output and error are left in out.txt and errors.txt
// beside them.
int run_there(const std::string& command, const ScratchFolder& folder) {
  return run_shell("( export " + std::string(kOnTheExamplesLastDay) + "; " +
                   made_here(command, folder) + " ) >'" + folder.path("out.txt") + "' 2>'" +
                   folder.path("errors.txt") + "' </dev/null");
}

std::string example_file(const std::string& name) {
  return read_whole_file(std::string(QUORVELD_EXAMPLES) + "/nightly/" + name);
}

void expect_the_night_done(const ScratchFolder& folder, const std::string& what) {
  EXPECT_EQ(folder.get("errors.txt"), "") << what;
  EXPECT_TRUE(folder.exists("MAILSTAT.ANS")) << what;
  std::optional<Json> stats = parse_json(folder.get("www/stats.json"));
  ASSERT_TRUE(stats) << what << ": " << folder.get("www/stats.json");
  EXPECT_EQ((*stats)["totals"]["inbound"].number, 454) << what;
  EXPECT_EQ(std::filesystem::directory_iterator(folder.path("www"))->path().filename(),
            "stats.json")
      << what << ": the web folder holds more";
}

TEST(NightlyExamples, TheCrontabsLinesRunAsTheySay) {
  std::vector<std::string> commands;
  for (const std::string& line : lines_of(example_file("crontab"))) {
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

// Where an example names the packages' /usr/bin/quorveld, it names the
// /usr/local/bin/quorveld of a make install too.
TEST(NightlyExamples, NameWhereAnInstallFromTheSourcesPutsTheProgram) {
  const std::string page = read_whole_file(std::string(QUORVELD_DOCS) + "/nightly-job.md");
  for (const auto& [name, text] :
       {std::pair<std::string, std::string>{"crontab", example_file("crontab")},
        {"quorveld.service", example_file("quorveld.service")},
        {"docs/nightly-job.md", page}}) {
    ASSERT_NE(text.find("/usr/bin/quorveld"), std::string::npos) << name;
    EXPECT_NE(text.find("/usr/local/bin/quorveld"), std::string::npos) << name;
  }
  // Each block of the page that names the one names the other, in it or in
  // the paragraph after it.
  std::size_t block = 0;
  for (std::size_t at = page.find("/usr/bin/quorveld"); at != std::string::npos;
       at = page.find("/usr/bin/quorveld", at + 1)) {
    std::size_t start = page.rfind("\n\n", at);
    std::size_t end = page.find("\n\n", page.find("```", at) + 4);
    std::string around = page.substr(start, end - start);
    EXPECT_NE(around.find("/usr/local/bin/quorveld"), std::string::npos)
        << "block " << ++block << ":" << around;
  }
}

TEST(NightlyExamples, TheSystemdServicesCommandsRunAsTheySay) {
  ScratchFolder folder;
  copy_example(folder);
  std::filesystem::create_directory(folder.path("www"));
  int commands = 0;
  for (const std::string& line : lines_of(example_file("quorveld.service"))) {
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

// systemd's own rating of the service, offline, is 5.0 or lower: "OK" at
// worst.
TEST(NightlyExamples, TheSystemdServiceIsHardened) {
  if (run_shell("systemd-analyze --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "needs systemd-analyze (Debian package systemd)";
  }
  ScratchFolder folder;
  std::filesystem::copy(std::string(QUORVELD_EXAMPLES) + "/nightly/quorveld.service",
                        folder.path("quorveld.service"));
  ASSERT_EQ(run_shell("cd '" + folder.path() +
                      "' && systemd-analyze security --offline=yes ./quorveld.service "
                      ">rating.txt 2>&1"),
            0)
      << folder.get("rating.txt");
  const std::string rating = folder.get("rating.txt");
  const std::string overall = "Overall exposure level for quorveld.service: ";
  std::size_t at = rating.find(overall);
  ASSERT_NE(at, std::string::npos) << rating;
  double exposure = std::stod(rating.substr(at + overall.size()));
  EXPECT_LE(exposure, 5.0) << rating;
  EXPECT_NE(example_file("quorveld.service").find("OnFailure=quorveld-failed@%n.service"),
            std::string::npos);
}

// The unit its OnFailure= starts mails the sysop the failed unit's status:
// its command, as systemd gives it the unit's name and the host's, with a
// systemctl and a mail that note what they are given.
TEST(NightlyExamples, AFailureMailsTheSysop) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.path("bin"));
  folder.put("bin/systemctl", "#!/bin/sh\necho \"status of $*\"\n");
  folder.put("bin/mail", "#!/bin/sh\necho \"$*\" >'" + folder.path("mailed.txt") + "'\ncat >>'" +
                             folder.path("mailed.txt") + "'\n");
  for (const char* tool : {"bin/systemctl", "bin/mail"}) {
    std::filesystem::permissions(folder.path(tool), std::filesystem::perms::owner_all);
  }
  std::string command;
  for (const std::string& line : lines_of(example_file("quorveld-failed@.service"))) {
    if (line.starts_with("ExecStart=")) {
      command = line.substr(std::string("ExecStart=").size());
    }
  }
  ASSERT_FALSE(command.empty());
  for (const auto& [specifier, value] :
       {std::pair<std::string, std::string>{"%i", "quorveld.service"}, {"%H", "bbs-host"}}) {
    for (std::size_t at = command.find(specifier); at != std::string::npos;
         at = command.find(specifier)) {
      command.replace(at, specifier.size(), value);
    }
  }
  ASSERT_EQ(run_shell("PATH='" + folder.path("bin") + "':$PATH " + command), 0) << command;
  EXPECT_EQ(folder.get("mailed.txt"),
            "-s quorveld.service failed on bbs-host sysop\n"
            "status of status --full --lines=20 quorveld.service\n");
}

}  // namespace
}  // namespace quorveld
