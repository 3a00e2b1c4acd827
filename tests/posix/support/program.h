// Runs the real quorveld binary in a test's scratch folder through the shell,
// with standard output a pipe (so not a terminal). The Windows build's tests
// use windows/support/program.h instead; CMake puts the one for the system on
// the include path.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/scratch_folder.h"

namespace quorveld::testing_support {

// The shell words that start the program, for a test that builds a command
// line of its own: in a cross build its emulator comes first
// (QUORVELD_EMULATOR: shell words, empty for a native build).
inline std::string program_command() {
  return std::string(QUORVELD_EMULATOR) + "'" + QUORVELD_BINARY + "'";
}

struct ProgramResult {
  int exit_code = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Shell quoting: the word between single quotes, each quote in it closed,
// escaped and opened again.
inline std::string quoted(const std::string& word) {
  std::string out(1, '\'');
  for (char c : word) {
    if (c == '\'') {
      out.append("'\\''");
    } else {
      out.push_back(c);
    }
  }
  out.push_back('\'');
  return out;
}

// Runs the program in `folder` with `arguments` and `environment` (NAME=value
// words put before the command).
inline ProgramResult run_program(const ScratchFolder& folder,
                                 const std::vector<std::string>& arguments = {},
                                 const std::string& environment = "") {
  std::ostringstream words;
  words << "cd " << quoted(folder.path()) << " && " << environment << " exec " << program_command();
  for (const std::string& argument : arguments) {
    words << ' ' << quoted(argument);
  }
  // Standard error goes to a file beside the folder, not into it.
  const std::string errors = folder.path() + ".stderr";
  words << " </dev/null 2>" << quoted(errors);
  std::string command = words.str();
  ProgramResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.output.append(buffer, got);
  }
  int status = ::pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.errors = read_whole_file(errors);
  std::filesystem::remove(errors);
  return result;
}

}  // namespace quorveld::testing_support
