// The ways a run can fail, as one table for the run in memory
// (tests/run/run_test.cc) and for the real program (program_test.cc): what
// each case arranges, and what the sysop sees afterwards.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/config_file.h"

namespace quorveld::testing_support {

// What a case sets up besides its configuration; each runner does it its own
// way (a lock held by another process, a folder, a full device, ...).
enum class Arrange {
  kNothing,
  kNoConfig,       // the configuration file is missing
  kFolderCFGDIR,   // CFGDIR is a folder
  kAsciiLocked,    // another program holds OUT.ASC
  kLogUnreadable,  // reading the log fails half-way (in memory only)
  kAsciiUncloses,  // closing OUT.ASC's staged file fails (in memory only)
  kTwoFailures,    // swapping OUT.ASC in fails, then putting OUT.ANS back (in memory only)
  kFileSizeLimit,  // files may grow to 1 KiB only (ulimit -f 1), less than OUT.ANS needs
};

// Every case starts with these bulletins in place, last night's.
inline const std::map<std::string, std::string> kLastNight = {
    {"OUT.ANS", "last night's ANSI"},
    {"OUT.ASC", "last night's ASCII"},
    {"OUT.RIP", "last night's RIP"},
};

struct FailureCase {
  const char* name;
  std::map<int, std::string> config;  // value lines replaced
  std::vector<std::string> arguments;
  Arrange arrange;
  std::string message_row;  // row 8 of the console; empty for none
  std::string error_line;   // standard error; empty for none
  // The bulletins that hold new content afterwards; the others keep last
  // night's.
  std::vector<std::string> rewritten;
  bool in_memory_only = false;
  // Files that must not be there afterwards: bulletins the run created.
  std::vector<std::string> absent = {};
};

inline std::string message_at(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

inline const std::string kMissing30 = "missing/configuration-file.cfg";

inline const std::vector<FailureCase> kFailureCases = {
    {"configuration does not open (30 characters: column 2)",
     {},
     {kMissing30},
     Arrange::kNothing,
     message_at(2, "Error Opening " + kMissing30 + " file for Input ...... Aborting!"),
     "quorveld: " + kMissing30 + ": cannot open for reading: No such file or directory\n",
     {}},
    {"the default configuration is missing",
     {},
     {},
     Arrange::kNoConfig,
     message_at(11, "Error Opening QUORVELD.CFG file for Input ...... Aborting!"),
     "quorveld: QUORVELD.CFG: cannot open for reading: No such file or directory\n",
     {}},
    {"the configuration is a folder",
     {},
     {"CFGDIR"},
     Arrange::kFolderCFGDIR,
     message_at(14, "Error Opening CFGDIR file for Input ...... Aborting!"),
     "quorveld: CFGDIR: cannot open for reading: Is a directory\n",
     {}},
    {"log path NONE", {{kLogPathValue, "NONE"}}, {}, Arrange::kNothing, "", "", {}},
    {"log does not open",
     {{kLogPathValue, "NOLOG.LOG"}},
     {},
     Arrange::kNothing,
     message_at(13, "Error Opening NOLOG.LOG file for Input ...... Aborting!"),
     "quorveld: NOLOG.LOG: cannot open for reading: No such file or directory\n",
     {}},
    {"a log path with control bytes shows them as ?",
     {{kLogPathValue, "A\x01\x1b[2JZ"}},
     {},
     Arrange::kNothing,
     message_at(14, "Error Opening A??[2JZ file for Input ...... Aborting!"),
     "quorveld: A??[2JZ: cannot open for reading: No such file or directory\n",
     {}},
    {"empty log path",
     {{kLogPathValue, ""}},
     {},
     Arrange::kNothing,
     message_at(17, "Error Opening  file for Input ...... Aborting!"),
     "quorveld: : cannot open for reading: No such file or directory\n",
     {}},
    {"log is a folder",
     {{kLogPathValue, "CFGDIR"}},
     {},
     Arrange::kFolderCFGDIR,
     message_at(14, "Error Opening CFGDIR file for Input ...... Aborting!"),
     "quorveld: CFGDIR: cannot open for reading: Is a directory\n",
     {}},
    {"all bulletins NONE",
     {{kAnsiPathValue, "NONE"}, {kAsciiPathValue, "NONE"}, {kRipPathValue, "NONE"}},
     {},
     Arrange::kNothing,
     "",
     "",
     {}},
    {"a bulletin in a missing folder",
     {{kAsciiPathValue, "gone/OUT.ASC"}},
     {},
     Arrange::kNothing,
     message_at(11, "Error Opening gone/OUT.ASC file for Output ...... Aborting!"),
     "quorveld: gone/OUT.ASC: cannot open for writing: No such file or directory\n",
     {}},
    {"a failed run makes no missing bulletin",
     {{kAnsiPathValue, "NEW.ANS"}, {kAsciiPathValue, "gone/OUT.ASC"}},
     {},
     Arrange::kNothing,
     message_at(11, "Error Opening gone/OUT.ASC file for Output ...... Aborting!"),
     "quorveld: gone/OUT.ASC: cannot open for writing: No such file or directory\n",
     {},
     false,
     {"NEW.ANS"}},
    {"a bulletin's path ending in a slash names a folder, and nothing is created",
     {{kAnsiPathValue, "NEW.ANS/"}},
     {},
     Arrange::kNothing,
     message_at(13, "Error Opening NEW.ANS/ file for Output ...... Aborting!"),
     "quorveld: NEW.ANS/: cannot open for writing: No such file or directory\n",
     {},
     false,
     {"NEW.ANS"}},
    {"a NUL byte in a bulletin's path",
     {{kAnsiPathValue, std::string("OUT.ANS\0.NEW", 12)}},
     {},
     Arrange::kNothing,
     message_at(11, "Error Opening OUT.ANS?.NEW file for Output ...... Aborting!"),
     "quorveld: OUT.ANS?.NEW: cannot open for writing: the path holds a NUL byte\n",
     {}},
    {"a bulletin is a folder",
     {{kRipPathValue, "CFGDIR"}},
     {},
     Arrange::kFolderCFGDIR,
     message_at(14, "Error Opening CFGDIR file for Output ...... Aborting!"),
     "quorveld: CFGDIR: cannot open for writing: Is a directory\n",
     {}},
    {"another program holds a bulletin",
     {},
     {},
     Arrange::kAsciiLocked,
     message_at(13, "Error Opening OUT.ASC file for Output ...... Aborting!"),
     "quorveld: OUT.ASC: cannot open for writing: held by another program (Resource "
     "temporarily unavailable)\n",
     {}},
    {"a bulletin is the log",
     {{kAsciiPathValue, "MAIL.LOG"}},
     {},
     Arrange::kNothing,
     message_at(13, "Error Opening MAIL.LOG file for Output ...... Aborting!"),
     "quorveld: MAIL.LOG: cannot open for writing: it is the log MAIL.LOG\n",
     {}},
    {"a bulletin is the configuration",
     {{kRipPathValue, "QUORVELD.CFG"}},
     {},
     Arrange::kNothing,
     message_at(11, "Error Opening QUORVELD.CFG file for Output ...... Aborting!"),
     "quorveld: QUORVELD.CFG: cannot open for writing: it is the configuration file "
     "QUORVELD.CFG\n",
     {}},
    {"two bulletins are one file",
     {{kRipPathValue, "OUT.ANS"}},
     {},
     Arrange::kNothing,
     message_at(13, "Error Opening OUT.ANS file for Output ...... Aborting!"),
     "quorveld: OUT.ANS: cannot open for writing: it is the same file as the bulletin "
     "OUT.ANS\n",
     {}},
    {"a full device as a later bulletin leaves the earlier ones as they were",
     {{kAsciiPathValue, "/dev/full"}},
     {},
     Arrange::kNothing,
     message_at(12, "Error Writing /dev/full file for Output ...... Aborting!"),
     "quorveld: /dev/full: cannot write: No space left on device\n",
     {}},
    {"a file-size limit smaller than the ANSI bulletin",
     {},
     {},
     Arrange::kFileSizeLimit,
     message_at(13, "Error Writing OUT.ANS file for Output ...... Aborting!"),
     "quorveld: OUT.ANS: cannot write: File too large\n",
     {}},
    {"the log cannot be read",
     {},
     {},
     Arrange::kLogUnreadable,
     message_at(13, "Error Reading MAIL.LOG file for Input ...... Aborting!"),
     "quorveld: MAIL.LOG: cannot read: Input/output error\n",
     {},
     true},
    {"a staged file fails to close",
     {},
     {},
     Arrange::kAsciiUncloses,
     message_at(13, "Error Writing OUT.ASC file for Output ...... Aborting!"),
     "quorveld: OUT.ASC: cannot close: Input/output error\n",
     {},
     true},
    {"a failure that cannot be undone: the first is reported, then each bulletin's night",
     {},
     {},
     Arrange::kTwoFailures,
     message_at(13, "Error Writing OUT.ASC file for Output ...... Aborting!"),
     "quorveld: OUT.ASC: cannot write: Input/output error\n"
     "quorveld: OUT.ANS: tonight's bulletin; last night's could not be put back "
     "(Input/output error)\n"
     "quorveld: OUT.ASC: last night's bulletin\n"
     "quorveld: OUT.RIP: last night's bulletin\n",
     {"OUT.ANS"},
     true},
};

}  // namespace quorveld::testing_support
