// How the process meets interrupts and the lack of memory.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorveld {

// Running out of memory puts the terminal back, removes the files the run
// made and would leave half done (see interrupts below), writes
// "PROGRAM_NAME: out of memory" on standard error and ends the process with
// exit code 1. Nothing here allocates, so main can call it before anything
// else, and must: an allocation that fails before it ends in an abort.
void install_out_of_memory_handler(std::string_view program_name);

// Interrupts (SIGINT, SIGTERM, SIGHUP, and the console events of Windows)
// put the terminal back, remove the bulletins' staged files, and end the
// process at once with 128 plus the signal's number (130, 143, 129), as a
// shell expects; while the bulletins are replaced they wait
// (DeferredInterrupts) until every bulletin is tonight's, or last night's
// again after a failure. One that was already ignored when the program
// started (as nohup ignores SIGHUP) stays ignored. A broken pipe on standard
// output is ignored: its writes fail and are passed over. So is the
// file-size limit (SIGXFSZ): a write beyond it fails like a full disk.
void install_interrupt_handlers(std::string_view program_name);

// What --help says of an interrupted run, in this system's terms: its
// signals on POSIX, its keys and the console window on Windows. It follows
// "... leaves every bulletin as it was." on the same line.
extern const std::string_view kInterruptionHelp;

// How many files an interrupt can remove: each bulletin's staged file and
// the name that keeps last night's content, for every bulletin a run can
// write (the built-in ones, the extra ones and --output's file), with room
// to spare. The run's build holds its bulletins to it.
inline constexpr int kRemovalSlots = 48;

// While one lives, interrupts wait; they take effect when the last one goes.
class DeferredInterrupts {
 public:
  DeferredInterrupts();
  ~DeferredInterrupts();
  DeferredInterrupts(const DeferredInterrupts&) = delete;
  DeferredInterrupts& operator=(const DeferredInterrupts&) = delete;
};

// What an interrupt writes to standard output to put the terminal back; the
// first kTerminalRestoreCapacity bytes are kept. It may be called at any
// time: the handler always sees either the bytes before or the bytes after.
inline constexpr std::size_t kTerminalRestoreCapacity = 64;
void set_terminal_restore(std::string_view bytes);

}  // namespace quorveld
