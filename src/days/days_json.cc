/*
 * Turns a finished days report into the text of one JSON object. Text passes through two stages:
 * the bytes are decoded into code points, as code page 437 or, for paths, as UTF-8 where they are
 * valid, and then escaped and encoded as UTF-8. A small writer keeps the commas, line breaks and
 * indent, so the functions that write counts, dates and rows just name keys and values in output
 * order. They share that writer, and each object or array opened in it has to be closed with its
 * matching bracket before the text is taken.
 */
#include "days/days_json.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "base/code_page_437.h"
#include "input/totals.h"

namespace quorveld {
namespace {

constexpr int kVersion = 1;

// A JSON string: `text`'s characters, with quotes, backslashes and control
// characters escaped.
std::string json_string(std::u32string_view text) {
  std::string json = "\"";
  for (char32_t c : text) {
    switch (c) {
      case '"':
        json += "\\\"";
        break;
      case '\\':
        json += "\\\\";
        break;
      case '\n':
        json += "\\n";
        break;
      case '\r':
        json += "\\r";
        break;
      case '\t':
        json += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          // Six characters and the terminating null need 7 bytes; values here never exceed 0x7F,
          // so four hex digits are enough.
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          json += escape;
        } else {
          append_utf8(json, c);
        }
    }
  }
  return json + "\"";
}

std::u32string from_code_page_437(std::string_view bytes) {
  std::u32string text;
  for (char byte : bytes) {
    // Through unsigned char, since a plain char may be signed and a byte from 0x80 up would then
    // arrive as a negative number.
    text.push_back(code_page_437(static_cast<unsigned char>(byte)));
  }
  return text;
}

// The characters of `bytes` when they are UTF-8, else nothing.
std::optional<std::u32string> from_utf8(std::string_view bytes) {
  std::u32string text;
  for (std::size_t at = 0; at < bytes.size();) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    unsigned char lead = byte(at);
    // The lead byte's high bits give the length of the sequence; 0 marks a byte that can't start
    // one, such as a continuation byte (0x80 to 0xBF).
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is never read past it.
    if (length == 0 || at + length > bytes.size()) {
      return std::nullopt;
    }
    // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // For C3 BC, 0xC3 gives 3, and the loop makes 3 << 6 | 0x3C = 0xFC.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      if ((byte(at + k) & 0xC0) != 0x80) {
        return std::nullopt;
      }
      c = c << 6 | (byte(at + k) & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length. C0 AF decodes to 0x2F,
    // below 0x80, so this overlong form is refused, as are surrogates and values past 0x10FFFF.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      return std::nullopt;
    }
    text.push_back(c);
    at += length;
  }
  return text;
}

std::string text_from_code_page_437(std::string_view bytes) {
  return json_string(from_code_page_437(bytes));
}

// A path names a file as the system does: often in UTF-8 on POSIX, in the
// OEM code page (437) on Windows and in a DOS configuration.
std::string path_text(std::string_view bytes) {
  // One invalid sequence makes the whole path code page 437; the two readings are never mixed. A
  // lone 0x81 fails as UTF-8 and is read from the code page, while plain ASCII reads as UTF-8.
  std::optional<std::u32string> text = from_utf8(bytes);
  return json_string(text ? *text : from_code_page_437(bytes));
}

// Writes JSON with two spaces of indent a level, one key or element a line.
class JsonWriter {
 public:
  // Moves the text out, so the writer is finished after this call.
  std::string take() { return std::move(json_) + "\n"; }

  void open(std::string_view key, char bracket) {
    start(key);
    json_ += bracket;
    first_.push_back(true);
  }
  void close(char bracket) {
    // Read before the pop, which also makes the closing bracket's indent that of the line that
    // opened it. An empty array or object stays on one line, as [].
    bool empty = first_.back();
    first_.pop_back();
    if (!empty) {
      json_ += "\n" + std::string(2 * first_.size(), ' ');
    }
    json_ += bracket;
  }
  // `value` is JSON already: a number, true, false or a string json_string() made.
  void value(std::string_view key, std::string_view value) {
    start(key);
    json_ += value;
  }
  void number(std::string_view key, std::int64_t number) { value(key, std::to_string(number)); }

 private:
  void start(std::string_view key) {
    // Nothing is open only for the outermost value, which therefore gets no line break, comma or
    // indent.
    if (!first_.empty()) {
      json_ += first_.back() ? "\n" : ",\n";
      first_.back() = false;
      json_ += std::string(2 * first_.size(), ' ');
    }
    // An empty key means an array element or the outermost object. Keys are widened byte by byte,
    // so they have to be ASCII.
    if (!key.empty()) {
      json_ += json_string(std::u32string(key.begin(), key.end())) + ": ";
    }
  }

  std::string json_;
  // One entry for each open object or array, innermost last: true until something is written in
  // it. Its size is the indent level.
  std::vector<bool> first_;
};

// Adds the counts as keys of the object already open, in the order of kTotals; each entry's member
// pointer picks its count.
void write_counts(JsonWriter& json, const MessageCounts& counts) {
  for (const TotalKind& total : kTotals) {
    json.number(total.name, counts.*total.count);
  }
}

// The date as written, and as a calendar date where it reads as one.
void write_date(JsonWriter& json, std::string_view date) {
  json.value("date", text_from_code_page_437(date));
  // With a date that doesn't read as one, the "iso" key is left out rather than written as null.
  if (std::optional<CalendarDate> calendar = read_log_date(date)) {
    json.value("iso", text_from_code_page_437(iso_date_text(*calendar)));
  }
}

void write_period(JsonWriter& json, const LogStats& stats) {
  json.open("period", '{');
  const std::pair<const char*, const std::string*> ends[] = {{"start", &stats.start_date},
                                                             {"end", &stats.end_date}};
  // Runs parallel to `ends`: index 0 is the start, 1 the end.
  const std::string* times[] = {&stats.start_time, &stats.end_time};
  for (std::size_t k = 0; k < 2; ++k) {
    json.open(ends[k].first, '{');
    write_date(json, *ends[k].second);
    json.value("time", text_from_code_page_437(*times[k]));
    json.close('}');
  }
  json.close('}');
}

void write_day(JsonWriter& json, const LogDay& day) {
  json.open("", '{');
  write_date(json, day.date);
  json.number("runs", day.runs);
  write_counts(json, day.counts);
  json.value("first", text_from_code_page_437(day.first));
  json.value("last", text_from_code_page_437(day.last));
  // Passed as bare text, so it becomes a JSON boolean and not a string.
  json.value("complete", day.complete ? "true" : "false");
  json.close('}');
}

// A week or a month: its name, or the date as written for the runs of a
// date that reads as none.
void write_period_row(JsonWriter& json, const LogDay& row, const RowNames& names) {
  json.open("", '{');
  json.value(row.undated ? "date" : names.key, text_from_code_page_437(row.date));
  json.number("runs", row.runs);
  write_counts(json, row.counts);
  json.close('}');
}

}  // namespace

std::string days_json(const DaysReport& report) {
  JsonWriter json;
  json.open("", '{');
  json.number("version", kVersion);
  json.value("configuration", path_text(report.config_path));
  json.value("log", path_text(report.config.log_path));
  json.open("titles", '[');
  json.value("", text_from_code_page_437(report.config.title1));
  json.value("", text_from_code_page_437(report.config.title2));
  json.close(']');
  const DateRange& dates = report.days.range;
  // Each bound is written only when it was given, so a reader has to expect either key to be
  // absent.
  if (dates.from) {
    json.value("since", text_from_code_page_437(iso_date_text(*dates.from)));
  }
  if (dates.until) {
    json.value("until", text_from_code_page_437(iso_date_text(*dates.until)));
  }
  // Present only when there is a reason to give; the period and the totals still follow it.
  if (std::optional<std::string> why = why_no_run_kept(report.days)) {
    json.value("nothing_to_count", text_from_code_page_437(*why));
  }
  write_period(json, report.stats);
  json.open("totals", '{');
  write_counts(json, report.stats);
  json.close('}');
  json.number("runs", runs_counted(report.days));
  const RowNames& names = row_names(report.days.group);
  // The array's key changes with the grouping: "days", "weeks" or "months". With no rows it is
  // still written, as an empty array.
  json.open(names.several, '[');
  for (const LogDay& day : report.days.days) {
    if (report.days.group == DayGrouping::kDay) {
      write_day(json, day);
    } else {
      write_period_row(json, day, names);
    }
  }
  json.close(']');
  if (report.days.earlier_days > 0) {
    json.open("earlier", '{');
    // The same word that names the array of rows is here the key of a number: how many rows came
    // before those shown.
    json.number(names.several, report.days.earlier_days);
    json.number("runs", report.days.earlier_runs);
    write_counts(json, report.days.earlier);
    json.close('}');
  }
  if (report.days.before_first_run) {
    json.open("before_first_run", '{');
    write_counts(json, *report.days.before_first_run);
    json.close('}');
  }
  json.close('}');
  return json.take();
}

}  // namespace quorveld
