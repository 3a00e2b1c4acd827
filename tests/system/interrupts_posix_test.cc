// Each case runs in a child process of its own (a death test), since the
// handlers it installs end that process.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "system/interrupts.h"

namespace quorveld {
namespace {

// A file the child's standard output goes to, read back by the parent.
class CapturedOutput {
 public:
  CapturedOutput() {
    char name[] = "/tmp/quorveld-interrupts-XXXXXX";
    int descriptor = ::mkstemp(name);
    ::close(descriptor);
    path_ = name;
  }
  ~CapturedOutput() { std::remove(path_.c_str()); }

  // In the child: standard output goes to the file from here on.
  void take_standard_output() const {
    int descriptor = ::open(path_.c_str(), O_WRONLY | O_TRUNC);
    ::dup2(descriptor, STDOUT_FILENO);
  }
  std::string text() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};

void say(std::string_view text) {
  [[maybe_unused]] ssize_t put = ::write(STDOUT_FILENO, text.data(), text.size());
}

// The run sets a first restore text and a later one; the interrupt must send
// the later one, whole.
void start_run(const CapturedOutput& output) {
  output.take_standard_output();
  install_interrupt_handlers("quorveld");
  set_terminal_restore("first");
  set_terminal_restore("\x1b[0m\x1b[9;1H\r\n");
}

TEST(Interrupts, PutTheTerminalBackAndEndWithTheShellsCode) {
  struct Case {
    int signal_number;
    int exit_code;
  };
  for (Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
    CapturedOutput output;
    EXPECT_EXIT(
        {
          start_run(output);
          ::raise(c.signal_number);
          say("went on");
        },
        testing::ExitedWithCode(c.exit_code), "")
        << "signal " << c.signal_number;
    EXPECT_EQ(output.text(), "\x1b[0m\x1b[9;1H\r\n") << "signal " << c.signal_number;
  }
}

TEST(Interrupts, WaitWhileDeferredAndTakeEffectWhenTheLastDeferralGoes) {
  CapturedOutput output;
  EXPECT_EXIT(
      {
        start_run(output);
        {
          DeferredInterrupts outer;
          {
            DeferredInterrupts inner;
            ::raise(SIGTERM);
            say("inner done ");
          }
          say("outer done ");
        }
        say("went on");
      },
      testing::ExitedWithCode(143), "");
  EXPECT_EQ(output.text(), "inner done outer done \x1b[0m\x1b[9;1H\r\n");
}

TEST(Interrupts, LeaveAnIgnoredInterruptAloneAndIgnoreABrokenPipe) {
  EXPECT_EXIT(
      {
        ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
        install_interrupt_handlers("quorveld");
        ::raise(SIGHUP);
        ::raise(SIGPIPE);
        ::_exit(7);
      },
      testing::ExitedWithCode(7), "");
}

TEST(Interrupts, OutOfMemoryPutsTheTerminalBackAndSaysSo) {
  CapturedOutput output;
  EXPECT_EXIT(
      {
        start_run(output);
        // What operator new calls when an allocation fails.
        std::get_new_handler()();
      },
      testing::ExitedWithCode(1), "^quorveld: out of memory\n$");
  EXPECT_EQ(output.text(), "\x1b[0m\x1b[9;1H\r\n");
}

TEST(Interrupts, RestoreBytesAreCutToTheirCapacity) {
  CapturedOutput output;
  EXPECT_EXIT(
      {
        start_run(output);
        set_terminal_restore(std::string(kTerminalRestoreCapacity + 10, 'x'));
        ::raise(SIGINT);
      },
      testing::ExitedWithCode(130), "");
  EXPECT_EQ(output.text(), std::string(kTerminalRestoreCapacity, 'x'));
}

}  // namespace
}  // namespace quorveld
