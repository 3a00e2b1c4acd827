// Runs the real quorveld binary in a temporary folder of its own, with
// standard output a pipe (so not a terminal), and reads back what it left.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/quorveld-test-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) {
      path_ = pattern;
    }
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() { std::filesystem::remove_all(path_); }

  const std::string& path() const { return path_; }
  std::string path(const std::string& name) const { return path_ + "/" + name; }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  std::string get(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // Runs the program here with `arguments` and `environment` (NAME=value
  // words put before the command).
  ProgramResult run(const std::vector<std::string>& arguments = {},
                    const std::string& environment = "") const {
    std::ostringstream words;
    words << "cd " << quoted(path_) << " && " << environment << " exec " << program_command();
    for (const std::string& argument : arguments) {
      words << ' ' << quoted(argument);
    }
    // Standard error goes to a file beside the folder, not into it.
    const std::string errors = path_ + ".stderr";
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
    std::ifstream error_file(errors, std::ios::binary);
    std::stringstream error_bytes;
    error_bytes << error_file.rdbuf();
    result.errors = error_bytes.str();
    std::filesystem::remove(errors);
    return result;
  }

 private:
  static std::string quoted(const std::string& word) {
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

  std::string path_;
};

}  // namespace quorveld::testing_support
