/*
 * Judges the templates of a configuration and lists their codes for the report. judge_templates
 * takes each template in turn: one with a failed status becomes an error and is not looked into,
 * while the bytes of the others are checked for their encoding, near misses of codes, numbers too
 * wide for their codes and a lack of codes. Checks across the whole configuration follow, on
 * bulletins switched off, extra bulletins and pairs after the end. Findings are added to the list
 * in that order. template_lines scans the same bytes again on its own and adds no finding.
 */
#include "check/template_findings.h"

#include <optional>

#include "check/encoding.h"
#include "check/reading_findings.h"
#include "check/words.h"
#include "input/config_positions.h"
#include "templates/template_codes.h"
#include "templates/template_scan.h"

namespace quorveld {
namespace {

// The configuration value that names a template, its line there and the
// path it gives.
struct TemplateSubject {
  int value = -1;
  int line = 0;
  std::string path;
};

std::string at_place(const TemplatePlace& place) {
  return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

// "the template "MAIN.ANS" has @INBOUNDS@ at line 3, column 12".
std::string has_at(const TemplateSubject& subject, std::string_view written,
                   const TemplatePlace& place) {
  return "the template " + quoted_escaped(subject.path) + " has @" + escaped_bytes(written) +
         "@ at " + at_place(place);
}

// What the text after the name of `written` is: "-R8", or empty.
std::string_view modifier_part(std::string_view written) {
  // The hyphen stays in the result, so in "-R8" the letter is at index 1 and the digits start at
  // index 2; the width message below relies on that.
  std::size_t hyphen = written.find('-');
  return hyphen == std::string_view::npos ? std::string_view() : written.substr(hyphen);
}

constexpr std::string_view kLeftAsItStands = ", so a run leaves it as it stands";

void judge_near_miss(FindingList& found, const TemplateSubject& subject, const NearMiss& miss) {
  const std::string where = has_at(subject, miss.written, miss.place);
  const std::string modifier(modifier_part(miss.written));
  std::string problem;
  std::string fix;
  // The kinds that break out of the switch share the warning after it, which adds that a run
  // leaves the code as it stands. A new kind belongs there only if that holds for it too.
  switch (miss.kind) {
    case NearMissKind::kCase:
      problem = where + ", which is no code: a code is written in upper case";
      fix = "write @" + upper_case(miss.written) + "@";
      break;
    case NearMissKind::kUnknownName:
      // The modifier as written is carried over to the suggested name: INBOUNDS-R8 with INBOUND as
      // the nearest name gives "write @INBOUND-R8@".
      problem = where + ", which names no code; " + miss.name + " is one";
      fix = "write @" + miss.name + escaped_bytes(modifier) + "@ if that is meant";
      break;
    case NearMissKind::kNoSuchDay:
      problem = where + ", which is no code: the days go from DAY1, the latest, to DAY" +
                std::to_string(kTemplateDays);
      fix = "name a day from DAY1 to DAY" + std::to_string(kTemplateDays);
      break;
    case NearMissKind::kUnknownModifier:
      problem = where +
                ", which is no code: after the name's hyphen comes L, R, C or Z, then "
                "the width in digits, if any";
      fix = "write @" + miss.name + "-R8@ (right-justified to 8 columns), say, or @" + miss.name +
            "@";
      break;
    case NearMissKind::kWidthOverLimit:
      found.warn(subject.value, subject.line,
                 where + ", whose width " + escaped_bytes(modifier.substr(2)) +
                     " is over the widest a code may be, " + std::to_string(kWidestCode) +
                     "; a run takes it as " + std::to_string(kWidestCode),
                 "give a width of at most " + std::to_string(kWidestCode), FindingKind::kTemplate);
      // A run does fill this code, at the widest width, so it must not reach the shared ending
      // that says the code is left as it stands.
      return;
  }
  found.warn(subject.value, subject.line, problem + std::string(kLeftAsItStands), fix,
             FindingKind::kTemplate);
}

// A code as written, with the width `width` in place of its own.
std::string code_with_width(const FoundCode& found, std::size_t width) {
  // The modifier's enumerator value is the letter itself, or zero where the code has none; then R
  // is used. A code INBOUND without a letter, widened to 5, becomes "@INBOUND-R5@".
  char letter = static_cast<char>(found.code.modifier);
  return "@" + found.name + "-" + std::string(1, letter == 0 ? 'R' : letter) +
         std::to_string(width) + "@";
}

void judge_unfit_number(FindingList& found, const TemplateSubject& subject,
                        const UnfitNumber& unfit) {
  // The code must have a width, and the number must be longer than it, or the unsigned subtraction
  // would wrap. A number of 5 digits in a code 3 columns wide makes the line grow by 2, and the
  // fix proposes 5 columns.
  const std::size_t width = *unfit.code.code.width;
  const std::size_t grows = unfit.number.size() - width;
  found.warn(
      subject.value, subject.line,
      "the template " + quoted_escaped(subject.path) + " has a code of " + unfit.code.name +
          " at " + at_place(unfit.code.place) + ", " + counted(width, "column", "columns") +
          " wide, but tonight's value is " + unfit.number +
          ", which a run writes whole: the line grows by " + counted(grows, "column", "columns"),
      "widen the code to " + std::to_string(unfit.number.size()) + " columns (" +
          code_with_width(unfit.code, unfit.number.size()) + ") and the drawing around it with it",
      FindingKind::kTemplate);
}

// Where the first character of `content` stands that is written in UTF-8,
// when all of its bytes beyond ASCII are: code-page-437 art holds a byte
// that is no part of such a character almost at once.
std::optional<std::size_t> utf8_start(std::string_view content) {
  std::optional<std::size_t> first;
  for (std::size_t at = 0; at < content.size(); ++at) {
    if (static_cast<unsigned char>(content[at]) < 0x80) {
      continue;
    }
    std::size_t length = utf8_length_at(content, at);
    if (length == 0) {
      // One byte beyond ASCII that starts no UTF-8 character settles the matter for the whole
      // content, even after valid characters were found. Pure ASCII ends with nothing as well,
      // since first is never set.
      return std::nullopt;
    }
    first = first.value_or(at);
    // Skips to the last byte of the character; the loop's own step then moves past it, so its
    // later bytes are not tested as starts.
    at += length - 1;
  }
  return first;
}

constexpr std::string_view kSaveIn437 =
    "save it in code page 437, as ANSI editors such as PabloDraw and Moebius save it";

void judge_code_page(FindingList& found, const TemplateSubject& subject, std::string_view content) {
  const std::string the_template = "the template " + quoted_escaped(subject.path);
  // UTF-16 is tested first and ends the check, so a template gets at most one finding about its
  // encoding.
  if (encoding_of(content).utf16 != Utf16::kNone) {
    found.warn(subject.value, subject.line,
               the_template +
                   " is saved as UTF-16, which a run copies byte for byte: callers "
                   "see a NUL byte beside every character",
               std::string(kSaveIn437), FindingKind::kTemplate);
    return;
  }
  if (std::optional<std::size_t> at = utf8_start(content)) {
    found.warn(subject.value, subject.line,
               the_template + " is saved in UTF-8 (" +
                   escaped_bytes(content.substr(*at, utf8_length_at(content, *at))) + " at " +
                   at_place(place_in(content, *at)) +
                   "), which a run copies byte for byte: callers' terminals read code page 437 "
                   "and show each such character as two to four others",
               std::string(kSaveIn437), FindingKind::kTemplate);
  }
}

std::string width_words(const TemplateCode& code) {
  // Without a width the modifier is not mentioned at all. With one, 8 and kRight give "8 columns,
  // right-justified", and kNone gives the columns alone.
  if (!code.width) {
    return "as long as its value";
  }
  std::string words = counted(*code.width, "column", "columns");
  switch (code.modifier) {
    case CodeModifier::kLeft:
      return words + ", left-justified";
    case CodeModifier::kRight:
      return words + ", right-justified";
    case CodeModifier::kCentre:
      return words + ", centred";
    case CodeModifier::kZeros:
      return words + ", leading zeros";
    case CodeModifier::kNone:
      break;
  }
  return words;
}

int line_of(const CheckFacts& facts, int value) {
  return facts.config.sources.values[static_cast<std::size_t>(value)].line;
}

std::string_view meaning_of(int value) {
  return kConfigPositions[static_cast<std::size_t>(value)].meaning;
}

// Why a run cannot fill from a template, in words, and the fix: it does not
// open, it cannot be read (or is too large), or it opened but is a file the
// run reads as another (the configuration, the log).
struct Unread {
  std::string_view words;
  std::string_view fix;
};
Unread unread(const TemplateFacts& named) {
  // The failed operation splits the cases. Any operation other than opening means that the content
  // could not be taken; among failures to open, a file id shows that the file was there and was
  // refused for what it is, and no id that it did not open.
  if (named.status.operation() != Operation::kOpenForReading) {
    return {"cannot be read", "make it a template of at most 1 MiB, or write NONE"};
  }
  if (named.id) {
    return {"may not be a template", "give the template a file of its own"};
  }
  return {"does not open", "give the path of the template, or write NONE"};
}

// A template that a run cannot read, which fails the run before it touches
// any bulletin.
void judge_unread_template(FindingList& found, const TemplateSubject& subject,
                           const TemplateFacts& named) {
  const Unread why = unread(named);
  found.fail(subject.value, subject.line,
             "the template " + quoted_escaped(subject.path) + " " + std::string(why.words) + ": " +
                 escaped_bytes(named.status.reason()) +
                 "; a run fails before it writes any bulletin",
             std::string(why.fix), FindingKind::kTemplate,
             "the template " + short_quoted_visible(subject.path) + " " + std::string(why.words));
}

// "values 47 and 48": a pair's.
std::string values_and(int first) {
  return "values " + std::to_string(first) + " and " + std::to_string(first + 1);
}

// The pairs a run reads end at the first of NONE and NONE; a pair after it
// that names a file is never read.
void judge_pairs_after_the_end(FindingList& found, const CheckFacts& facts) {
  const TemplatePaths& paths = facts.config.loaded.config.templates;
  const std::size_t end = paths.pairs_read();
  // The pair at `end` is the one of NONE and NONE itself, so the search starts after it. Where
  // `end` is kExtraBulletins no pair ends the list early, and the loop does not run.
  for (std::size_t pair = end + 1; pair < TemplatePaths::kExtraBulletins; ++pair) {
    if (paths.pair_template(pair) == kNone && paths.pair_bulletin(pair) == kNone) {
      continue;
    }
    // Each pair takes two values, the template and then its bulletin: pair 0 has kFirstPairValue
    // and the one after it, pair 2 has kFirstPairValue + 4 and + 5.
    const int first = kFirstPairValue + 2 * static_cast<int>(pair);
    const int none = kFirstPairValue + 2 * static_cast<int>(end);
    found.warn(first, line_of(facts, first),
               std::string(meaning_of(first + 1)) + " (" + values_and(first) +
                   ") comes after the pair of NONE and NONE of " + values_and(none) +
                   ", which ends the extra bulletins: a run never reads it",
               "remove the pair of NONE and NONE, or write the extra bulletins before it",
               FindingKind::kTemplate);
    // The first such pair is enough, since the same fix brings back the later ones.
    return;
  }
}

// A template read for a bulletin that is switched off.
void judge_templates_that_fill_nothing(FindingList& found, const CheckFacts& facts) {
  const Config& config = facts.config.loaded.config;
  auto fills_nothing = [&found, &facts](int value, int path_value) {
    // A null result means that the facts hold no template for this value, so there is nothing that
    // could fill nothing.
    const TemplateFacts* named = facts.template_of(value);
    if (named != nullptr) {
      found.warn(value, line_of(facts, value),
                 "the template " + quoted_escaped(named->path) +
                     " fills nothing: " + std::string(meaning_of(path_value)) +
                     " is switched off (" + values_span(path_value, path_value) + " is NONE)",
                 "give the bulletin's path, or write NONE for the template too",
                 FindingKind::kTemplate);
    }
  };
  for (const BulletinKind& bulletin : kBulletins) {
    if (bulletin.path_in(config) == kNone) {
      fills_nothing(bulletin.template_value, bulletin.path_value);
    }
  }
  // Stops at the pairs a run reads, so that a pair after the end is reported by
  // judge_pairs_after_the_end and not here as well.
  for (std::size_t pair = 0; pair < config.templates.pairs_read(); ++pair) {
    if (config.templates.pair_bulletin(pair) == kNone) {
      const int value = kFirstPairValue + 2 * static_cast<int>(pair);
      fills_nothing(value, value + 1);
    }
  }
}

void judge_extra_bulletins(FindingList& found, const CheckFacts& facts) {
  for (const ExtraBulletinFacts& extra : facts.extras) {
    const int value = extra.bulletin.path_value();
    const std::string name = extra.bulletin.name();
    // Tested before the outcome, so a bulletin without a template gets this error alone, whatever
    // came of opening it. Both errors are placed at the bulletin's own value, not at the
    // template's.
    if (extra.bulletin.template_path == kNone) {
      found.fail(value, line_of(facts, value),
                 name + " " + quoted_escaped(extra.bulletin.path) + " has no template (" +
                     values_span(extra.bulletin.template_value, extra.bulletin.template_value) +
                     " is NONE), so a run would have nothing to fill it with",
                 "name its template, or write NONE for the bulletin too", FindingKind::kTemplate,
                 name + " has no template");
    } else if (extra.outcome == BulletinOutcome::kFails) {
      found.fail(value, line_of(facts, value),
                 name + " " + quoted_escaped(extra.bulletin.path) + " " +
                     std::string(failure_words(extra.trouble)) + ": " + escaped_bytes(extra.reason),
                 "give it a file of its own that a run may write", FindingKind::kBulletin,
                 name + " " + short_quoted_visible(extra.bulletin.path) + " would not open");
    }
  }
}

// Warns of what the template `bytes` holds that a run fills otherwise than
// was likely meant. `tonight`, where the log was counted, holds the values
// a run would fill it with, for the numbers that do not fit their codes.
void judge_template_content(FindingList& found, const TemplateSubject& subject,
                            std::string_view bytes, const NamedFields* tonight) {
  // The encoding is judged on the filled part alone, while the scan for codes is given all the
  // bytes.
  judge_code_page(found, subject, filled_part(bytes));
  TemplateScan scan = scan_template(bytes);
  for (const NearMiss& miss : scan.near_misses) {
    judge_near_miss(found, subject, miss);
  }
  // A number's length is known only from the values of a counted log; without them this check is
  // left out and the others still run.
  if (tonight != nullptr) {
    for (const UnfitNumber& unfit : numbers_that_do_not_fit(scan, *tonight)) {
      judge_unfit_number(found, subject, unfit);
    }
  }
  if (scan.names_no_code()) {
    found.warn(subject.value, subject.line,
               "the template " + quoted_escaped(subject.path) +
                   " names no code, so its bulletin is the template as it stands, with no value "
                   "filled in",
               "write codes such as @INBOUND@ where the values go", FindingKind::kTemplate);
  }
}

}  // namespace

void judge_templates(FindingList& found, const CheckFacts& facts) {
  // Points into `facts`, so it is valid only as long as they are. Null stands for a log that was
  // not counted, whose fields must not be taken for tonight's values.
  const NamedFields* tonight = facts.log.counted() ? &facts.fields : nullptr;
  for (const TemplateFacts& named : facts.templates) {
    TemplateSubject subject{named.value, line_of(facts, named.value), named.path};
    if (!named.status.ok()) {
      judge_unread_template(found, subject, named);
    } else {
      judge_template_content(found, subject, named.bytes, tonight);
    }
  }
  judge_templates_that_fill_nothing(found, facts);
  judge_extra_bulletins(found, facts);
  judge_pairs_after_the_end(found, facts);
}

std::vector<std::string> template_lines(const CheckFacts& facts) {
  std::vector<std::string> lines;
  for (const TemplateFacts& named : facts.templates) {
    std::string head = "  value " + std::to_string(named.value) + ", " +
                       std::string(meaning_of(named.value)) + ": " + escaped_bytes(named.path);
    // A template with a failed status gets one line with the reason in short and no size or codes,
    // since its bytes were not read as a template.
    if (!named.status.ok()) {
      lines.push_back(head + ": " + std::string(unread(named).words));
      continue;
    }
    const TemplateScan scan = scan_template(named.bytes);
    lines.push_back(head + ", " + counted(named.bytes.size(), "byte", "bytes") + ", " +
                    counted(scan.codes.size(), "code", "codes"));
    // Lists the codes the scan recognised; near misses are left to the findings and do not add to
    // the count of codes.
    for (const FoundCode& code : scan.codes) {
      lines.push_back("        " + at_place(code.place) + ": " + code.name + ", " +
                      width_words(code.code));
    }
  }
  return lines;
}

}  // namespace quorveld
