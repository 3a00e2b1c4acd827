#include "check/findings.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "check/words.h"
#include "input/decimal.h"

namespace quorveld {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class Findings {
 public:
  void warn(int value, int line, std::string problem, std::string fix) {
    list_.push_back({Severity::kWarning, value, line, std::move(problem), std::move(fix)});
  }
  void fail(int value, int line, std::string problem, std::string fix) {
    list_.push_back({Severity::kError, value, line, std::move(problem), std::move(fix)});
  }
  std::vector<Finding> take() {
    std::stable_sort(list_.begin(), list_.end(),
                     [](const Finding& a, const Finding& b) { return a.value < b.value; });
    return std::move(list_);
  }

 private:
  std::vector<Finding> list_;
};

std::string number(std::uint64_t n) {
  return std::to_string(n);
}

std::string quoted(std::string_view text) {
  return "\"" + visible(text) + "\"";
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool has_blanks_around(std::string_view text) {
  return !text.empty() && (is_blank(text.front()) || is_blank(text.back()));
}

std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

bool is_control(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// The first control byte, or npos.
std::size_t find_control(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (is_control(static_cast<unsigned char>(text[at]))) {
      return at;
    }
  }
  return std::string_view::npos;
}

// The length of the UTF-8 sequence of two to four bytes that starts at `at`,
// or 0. Code-page-437 text rarely holds such a sequence by chance.
std::size_t utf8_length_at(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  std::size_t length = byte(0) >= 0xC2 && byte(0) <= 0xDF   ? 2
                       : byte(0) >= 0xE0 && byte(0) <= 0xEF ? 3
                       : byte(0) >= 0xF0 && byte(0) <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) {
      return 0;
    }
  }
  return length;
}

// Whether the cut after Config::kTitleLimit falls inside a UTF-8 sequence.
bool cuts_a_character(std::string_view text) {
  constexpr std::size_t kLimit = Config::kTitleLimit;
  for (std::size_t k = kLimit - 3; k < kLimit; ++k) {
    if (utf8_length_at(text, k) > kLimit - k) {
      return true;
    }
  }
  return false;
}

bool looks_like_none(std::string_view text) {
  std::string_view bare = without_blanks(text);
  if (bare.size() != 4 || bare == kNone) {
    return false;
  }
  return std::equal(bare.begin(), bare.end(), "NONE", [](char a, char b) {
    return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
  });
}

struct Place {
  int value;
  int line;
};

void judge_title(Findings& found, Place at, std::string_view text) {
  if (has_blanks_around(text)) {
    found.warn(at.value, at.line, "the title has spaces around it, which move it off the centre",
               "remove them");
  }
  if (text.size() > Config::kTitleLimit) {
    std::string_view dropped = text.substr(Config::kTitleLimit);
    std::string shown = quoted(dropped.substr(0, 20));
    if (dropped.size() > 20) {
      shown += " and " + number(dropped.size() - 20) + " characters more";
    }
    found.warn(at.value, at.line,
               "the title has " + number(text.size()) + " characters; the bulletins cut it after " +
                   number(Config::kTitleLimit) +
                   (cuts_a_character(text) ? " (inside a UTF-8 character)" : "") + ", dropping " +
                   shown,
               "shorten it to " + number(Config::kTitleLimit) + " characters");
  }
  std::size_t control = find_control(text);
  if (control != std::string_view::npos) {
    found.warn(at.value, at.line,
               "the title holds the control byte " + visible(text.substr(control, 1)) +
                   " at column " + number(control + 1),
               "remove it");
  }
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (std::size_t length = utf8_length_at(text, k)) {
      found.warn(at.value, at.line,
                 "the title holds UTF-8 text (" + visible(text.substr(k, length)) + " at column " +
                     number(k + 1) + "), which callers see as other characters",
                 "write it in code page 437 or plain ASCII");
      return;
    }
  }
}

void judge_path(Findings& found, Place at, std::string_view path) {
  if (looks_like_none(path)) {
    found.warn(at.value, at.line,
               quoted(path) + " is not NONE: a run takes it as the name of a file",
               "write NONE in upper case to switch it off");
  } else if (has_blanks_around(path)) {
    found.warn(at.value, at.line, "the path has spaces around it, which are part of the name",
               "remove them");
  }
}

void judge_text(Findings& found, Place at, std::string_view text) {
  if (looks_like_none(text)) {
    found.warn(at.value, at.line,
               quoted(text) + " is not NONE: every bulletin shows it as a line of text",
               "write NONE in upper case to switch it off");
  }
  std::size_t control = find_control(text);
  if (control != std::string_view::npos) {
    found.warn(at.value, at.line,
               "the text holds terminal control bytes (" + visible(text.substr(control, 1)) +
                   " at column " + number(control + 1) +
                   "), which every bulletin sends to callers as they stand",
               "remove them, unless they are terminal commands you mean to send");
  }
}

// How the decimal conversion took the text, if not as the plain number it
// looks like. Returns false when the text holds no number at all.
bool judge_number(Findings& found, Place at, std::string_view as_read, std::int16_t stored) {
  std::string_view text = without_blanks(as_read);
  std::size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  std::size_t end = std::min(text.find_first_not_of("0123456789", digits), text.size());
  if (end == digits) {
    found.warn(at.value, at.line, quoted(as_read) + " is not a number, so a run reads 0",
               "write a number");
    return false;
  }
  if (has_blanks_around(as_read)) {
    found.warn(at.value, at.line, "the number has spaces around it", "remove them");
  }
  if (end < text.size()) {
    found.warn(
        at.value, at.line,
        "the number has text after it, which a run ignores: it reads " + std::to_string(stored),
        "write only the number");
  } else if (parse_decimal_64(text) != stored) {
    found.warn(at.value, at.line,
               "the number does not fit 16 bits, so a run keeps its low 16 bits, " +
                   std::to_string(stored),
               "write a number from 0 to 255");
  }
  return true;
}

void judge_attribute(Findings& found, Place at, std::int16_t attribute) {
  if (attribute != 0 && attribute != 1) {
    found.warn(at.value, at.line,
               "the attribute " + std::to_string(attribute) +
                   " is neither 0 (normal) nor 1 (bright); the RIP bulletin then takes the "
                   "colour values after it out of step",
               "write 0 or 1");
  }
}

void judge_code(Findings& found, Place at, ValueKind kind, std::int16_t code) {
  bool foreground = kind == ValueKind::kForegroundCode;
  std::string wanted = foreground ? "30 to 37" : "40 to 47";
  std::string shown = std::to_string(code);
  if (static_cast<std::uint16_t>(code) > 0xFF) {
    found.warn(at.value, at.line,
               "the colour value " + shown +
                   " is over 255, more than the RIP bulletin's two hex digits hold",
               "use " + wanted + " here");
  } else if (foreground ? is_background_code(code) : is_foreground_code(code)) {
    int same_colour = foreground ? code - 10 : code + 10;
    found.warn(at.value, at.line,
               shown + " is a " + (foreground ? "background" : "foreground") + " code where a " +
                   (foreground ? "foreground" : "background") + " is expected",
               "use " + wanted + " here (" + std::to_string(same_colour) + " for the same colour)");
  } else if (!(foreground ? is_foreground_code(code) : is_background_code(code))) {
    found.warn(at.value, at.line, shown + " is no colour code", "use " + wanted + " here");
  }
}

void judge_value(Findings& found, const ConfigFacts& facts, int value) {
  const ValueSource& source = facts.sources.values[static_cast<std::size_t>(value)];
  const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(value)];
  std::string_view as_read = source.as_read;
  if (value == 0 && facts.bytes.starts_with_byte_order_mark &&
      as_read.starts_with(kByteOrderMark)) {
    as_read.remove_prefix(kByteOrderMark.size());  // reported on its own
  }
  Place at{value, source.line};
  if (position.text != nullptr) {
    switch (position.kind) {
      case ValueKind::kTitle:
        return judge_title(found, at, as_read);
      case ValueKind::kPath:
        return judge_path(found, at, as_read);
      default:
        return judge_text(found, at, as_read);
    }
  }
  std::int16_t stored =
      facts.loaded.config.colours.values[static_cast<std::size_t>(value - kFirstColourValue)];
  if (!judge_number(found, at, as_read, stored)) {
    return;
  }
  if (position.kind == ValueKind::kAttribute) {
    judge_attribute(found, at, stored);
  } else {
    judge_code(found, at, position.kind, stored);
  }
}

// Lines of 256 characters or more fill more than one position.
void judge_long_lines(Findings& found, const ConfigFacts& facts) {
  const auto& values = facts.sources.values;
  for (int first = 0; first < facts.sources.taken;) {
    int last = first;
    while (last + 1 < facts.sources.taken && values[static_cast<std::size_t>(last + 1)].line ==
                                                 values[static_cast<std::size_t>(first)].line) {
      ++last;
    }
    const ValueSource& start = values[static_cast<std::size_t>(first)];
    std::string span =
        "value" + (first == last ? " " + std::to_string(first)
                                 : "s " + std::to_string(first) + " to " + std::to_string(last));
    if (start.piece > 1) {
      found.warn(first, start.line,
                 "line " + std::to_string(start.line) +
                     " is a comment of 256 characters or more; a run reads it in pieces of 256 "
                     "and takes the pieces after the first as " +
                     span + ", which shifts every value after them",
                 "break the comment into lines of fewer than 256 characters");
    } else if (last > first) {
      found.warn(first, start.line,
                 "line " + std::to_string(start.line) +
                     " has 256 characters or more; a run reads it in pieces of 256 that fill " +
                     span + ", which shifts every value after them",
                 "shorten the line to fewer than 256 characters");
    }
    first = last + 1;
  }
}

void judge_file(Findings& found, const ConfigFacts& facts) {
  const ConfigSources& sources = facts.sources;
  if (facts.bytes.starts_with_byte_order_mark) {
    bool comment = sources.taken > 0 && sources.values[0].line == 1 &&
                   sources.values[0].as_read.substr(kByteOrderMark.size()).starts_with(";");
    found.warn(0, 1,
               std::string("the file starts with a UTF-8 byte-order mark, which a run takes as "
                           "part of the first line") +
                   (comment ? ", so the comment on line 1 became value 0 and shifts every value "
                              "after it"
                            : ""),
               "save the file without a byte-order mark");
  }
  bool ends_early = facts.bytes.ctrl_z_at != StoredBytes::kNoCtrlZ &&
                    facts.bytes.ctrl_z_at + 1 < facts.bytes.size;
  if (ends_early && sources.taken < kConfigValueCount) {
    found.warn(sources.taken, 0,
               "a Ctrl-Z at byte " + number(facts.bytes.ctrl_z_at) + " ends the file for a run; " +
                   number(facts.bytes.size - facts.bytes.ctrl_z_at - 1) +
                   " bytes after it are never read",
               "remove the Ctrl-Z");
  }
  if (sources.taken < kConfigValueCount) {
    found.warn(sources.taken, 0,
               "the file ends after " + std::to_string(sources.taken) + " values; " +
                   (sources.taken + 1 == kConfigValueCount
                        ? std::string("value 43 stays")
                        : "values " + std::to_string(sources.taken) + " to 43 stay") +
                   " empty or 0",
               "add the missing value lines (README's table lists all 44)");
  }
  if (facts.ignored_values > 0) {
    found.warn(kConfigValueCount - 1, facts.first_ignored_line,
               std::to_string(facts.ignored_values) + " more value line" +
                   (facts.ignored_values == 1 ? "" : "s") + " from line " +
                   std::to_string(facts.first_ignored_line) +
                   " on are never read: a run stops after the 44th value",
               "remove them, or find the value line too many above (a comment without its \";\")");
  }
  judge_long_lines(found, facts);
}

void judge_log(Findings& found, const CheckFacts& facts) {
  const LogFacts& log = facts.log;
  const std::string& path = facts.config.loaded.config.log_path;
  int line = facts.config.sources.values[kLogPathValue].line;
  if (log.switched_off) {
    found.fail(kLogPathValue, line,
               "the log is switched off (NONE), so a run stops at once and writes no bulletin",
               "give the path of Alexi/Mail's log");
    return;
  }
  if (!log.opened.ok()) {
    found.fail(kLogPathValue, line,
               "the log " + quoted(path) + " does not open: " + visible(log.opened.reason()),
               "give the path of Alexi/Mail's log");
    return;
  }
  if (!log.read.ok()) {
    found.fail(kLogPathValue, line,
               "the log cannot be read to its end: " + visible(log.read.reason()),
               "check the disk and the file");
    return;
  }
  if (log.runs == 0) {
    found.warn(kLogPathValue, line,
               "the log holds no begin line (\"  Begin Alexi/Mail \"), so the bulletins show no "
               "period",
               "check that the path names the log Alexi/Mail writes");
  }
  if (log.bytes.ctrl_z_at != StoredBytes::kNoCtrlZ && log.bytes.ctrl_z_at + 1 < log.bytes.size) {
    found.warn(kLogPathValue, line,
               "the log has a Ctrl-Z at byte " + number(log.bytes.ctrl_z_at) + " of " +
                   number(log.bytes.size) + "; a run reads nothing after it (" +
                   number(log.bytes.size - log.bytes.ctrl_z_at - 1) + " bytes)",
               "remove the Ctrl-Z from the log");
  }
}

std::string fix_for(BulletinTrouble trouble) {
  switch (trouble) {
    case BulletinTrouble::kEmptyPath:
      return "give a path, or NONE to switch it off";
    case BulletinTrouble::kFolder:
      return "name a file in that folder";
    case BulletinTrouble::kNoFolder:
      return "create the folder or correct the path";
    case BulletinTrouble::kIsLog:
    case BulletinTrouble::kIsConfig:
    case BulletinTrouble::kSameAsEarlier:
      return "give each bulletin a file of its own";
    default:
      return "check the path and its folder";
  }
}

void judge_bulletins(Findings& found, const CheckFacts& facts) {
  bool any_on = false;
  for (const BulletinFacts& bulletin : facts.bulletins) {
    int line = facts.config.sources.values[static_cast<std::size_t>(bulletin.value)].line;
    any_on = any_on || bulletin.outcome != BulletinOutcome::kSwitchedOff;
    if (bulletin.outcome == BulletinOutcome::kFails) {
      found.fail(bulletin.value, line,
                 "the " + std::string(bulletin.name) + " bulletin " + quoted(bulletin.path) +
                     " would fail to open: " + visible(bulletin.reason),
                 fix_for(bulletin.trouble));
    }
  }
  if (!any_on) {
    found.fail(kAnsiPathValue, facts.config.sources.values[kAnsiPathValue].line,
               "every bulletin is switched off (values 3 to 5 are NONE), so a run writes nothing",
               "give the path of at least one bulletin");
  }
}

}  // namespace

std::vector<Finding> find_problems(const CheckFacts& facts) {
  Findings found;
  const ConfigFacts& config = facts.config;
  if (!config.status.ok()) {
    bool opened = config.status.operation() != Operation::kOpenForReading;
    found.fail(-1, 0,
               std::string("the configuration file ") +
                   (opened ? "cannot be read to its end: " : "does not open: ") +
                   visible(config.status.reason()),
               opened ? "check the disk and the file"
                      : "give its path, or run in the folder that holds QUORVELD.CFG");
    return found.take();
  }
  judge_file(found, config);
  for (int value = 0; value < config.sources.taken; ++value) {
    judge_value(found, config, value);
  }
  judge_log(found, facts);
  judge_bulletins(found, facts);
  return found.take();
}

int check_exit_code(const std::vector<Finding>& findings) {
  if (findings.empty()) {
    return 0;
  }
  bool error = std::any_of(findings.begin(), findings.end(),
                           [](const Finding& f) { return f.severity == Severity::kError; });
  return error ? 2 : 1;
}

}  // namespace quorveld
