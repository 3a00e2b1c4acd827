#include "run/console_texts.h"

#include <string>

#include "system/command_line.h"
#include "system/interrupts.h"

namespace quorveld {
namespace {

constexpr std::string_view kUsageStart =
    "Usage: quorveld [CONFIG]\n"
    "       quorveld --check [CONFIG]\n"
    "       quorveld --preview DIR [CONFIG]\n"
    "\n"
    "Reads the Alexi/Mail log named in the configuration file CONFIG (by\n"
    "default QUORVELD.CFG in the current folder), adds up its message counts\n"
    "and writes the ANSI, ASCII and RIP bulletin screens the file names.\n"
    "\n"
    "  --check      explain CONFIG line by line, say what a run would read and\n"
    "               write, and list what looks wrong; writes nothing. Exit status\n"
    "               0 without findings, 1 with only warnings, 2 when a run would\n"
    "               fail. Run it after every change to the configuration.\n"
    "  --preview DIR\n"
    "               draw the three bulletins as a caller would see them into\n"
    "               DIR (ansi.png, ascii.png, rip.png and index.html); writes\n"
    "               no bulletin\n";

constexpr std::string_view kUsageMiddle =
    "  --version    show the version and exit\n"
    "\n"
    "Exit status: 0 after a complete run; 1 when a file could not be opened,\n"
    "read or written, or when the configuration switches off the log or every\n"
    "screen file. A failed run says why on standard error.";

}  // namespace

std::string usage_text() {
  std::string text(kUsageStart);
  text += kHelpOptionsHelp;
  text += kUsageMiddle;
  text += kInterruptionHelp;
  return text;
}

std::string failure_text(std::string_view verb, std::string_view path, std::string_view kind) {
  std::string text = "Error ";
  text += verb;
  text += ' ';
  text += path;
  text += " file for ";
  text += kind;
  text += " ...... Aborting!";
  return text;
}

}  // namespace quorveld
