/*
 * Turns the command line's arguments into one command, its options and its operands, or into a
 * message saying what is wrong. A walk from left to right sorts the arguments and remembers the
 * options unread, since the command that decides whether they are allowed may come after them.
 * Once the walk has ended without a complaint, the remembered options are checked against the
 * command and their values read. Steps return an empty optional when all is well, and the first
 * message returned ends the reading.
 */
#include "app/arguments.h"

#include <algorithm>
#include <cstdint>

#include "base/visible_text.h"
#include "input/log_days.h"
#include "system/command_line.h"

namespace quorveld {
namespace {

// An option given, with its value, for reading once the command is known.
struct GivenOption {
  const RunOption* option;
  std::optional<std::string> value;
  std::string given;  // as written
};

// Returns a pointer into the table behind commands(); take_command compares such addresses to tell
// a repeated command from a second one.
const Command* command_spelled(std::string_view name) {
  for (const Command& command : commands()) {
    if (std::ranges::any_of(command.spellings,
                            [name](std::string_view spelling) { return spells(name, spelling); })) {
      return &command;
    }
  }
  return nullptr;
}

bool takes_option(const Command& command, const RunOption& option) {
  return std::ranges::find(command.options, option.spelling) != command.options.end();
}

// "--check", or "a run" for the command line without one.
std::string command_name(const Command& command) {
  return command.spellings.empty() ? "a run" : std::string(command.spellings.front());
}

// "a run, --days and --json": the commands that take `option`.
std::string commands_taking(const RunOption& option) {
  std::vector<std::string> names;
  for (const Command& command : commands()) {
    if (takes_option(command, option)) {
      names.push_back(command_name(command));
    }
  }
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Three names join as "a, b and c": nothing before the first, a comma before the second, " and
    // " before the last. With two names the second is also the last, so it gets " and ".
    text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
  }
  return text;
}

// "7" in "--days=7": a number of days from 1 to kMostDaysKept.
std::optional<std::string> take_days(std::string_view given, std::string_view number,
                                     std::size_t* days) {
  std::size_t value = 0;
  // The cap of three characters refuses long numbers whatever the sum below comes to. A character
  // that is no digit also spoils the sum, but `digits` is then false and the value is never used.
  // On refusal *days keeps what it held.
  bool digits = !number.empty() && number.size() <= 3;
  for (char c : number) {
    digits = digits && c >= '0' && c <= '9';
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  if (!digits || value < 1 || value > kMostDaysKept) {
    return visible_text(given) + ": give a number of days from 1 to " +
           std::to_string(kMostDaysKept);
  }
  *days = value;
  return std::nullopt;
}

bool all_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

class Reader {
 public:
  Reader(const std::vector<std::string>& arguments, const CalendarDate& today)
      : arguments_(arguments) {
    // The first command in the table stands until the walk meets another, so the table must not be
    // empty.
    read_.command = &commands().front();
    read_.line.today = today;
  }

  ReadCommandLine read() {
    read_.wrong = walk();
    if (!read_.wrong) {
      read_.wrong = take_options();
    }
    // Moves the result out, so a Reader is good for one read().
    return std::move(read_);
  }

 private:
  std::optional<std::string> walk() {
    bool options_ended = false;
    for (std::size_t k = 0; k < arguments_.size(); ++k) {
      const std::string& argument = arguments_[k];
      // After the first "--" everything is an operand, a second "--" included.
      if (options_ended || !is_option_like(argument)) {
        read_.line.operands.push_back(argument);
      } else if (argument == kEndOfOptions) {
        options_ended = true;
        operands_before_end_ = read_.line.operands.size();
      } else if (std::optional<std::string> wrong = take_option(&k)) {
        return wrong;
      }
    }
    return std::nullopt;
  }

  // The option at arguments_[*k], and its value.
  std::optional<std::string> take_option(std::size_t* k) {
    OptionWord word = option_word(arguments_[*k]);
    // Commands are looked up before options, so a word that spelled both would be taken as the
    // command.
    if (const Command* command = command_spelled(word.name)) {
      return take_command(*command, k, word);
    }
    const RunOption* option = run_option_named(word.name);
    if (option == nullptr) {
      return visible_text(arguments_[*k]) + ": no such option";
    }
    if (std::ranges::any_of(given_,
                            [option](const GivenOption& g) { return g.option == option; })) {
      return visible_text(word.name) + ": given twice";
    }
    GivenOption given{option, std::nullopt, ""};
    // A missing value is not refused here: it stays empty and goes to set_run_option in
    // take_options.
    given.value = option_value(arguments_, k, word, !option->operand.empty(), &given.given);
    given_.push_back(std::move(given));
    return std::nullopt;
  }

  std::optional<std::string> take_command(const Command& command, std::size_t* k,
                                          const OptionWord& word) {
    const std::string& argument = arguments_[*k];
    // Counts all the arguments, operands and "--" included, wherever the command stands among
    // them.
    if (command.alone && arguments_.size() > 1) {
      return visible_text(argument) + " takes no other argument";
    }
    if (named_ != nullptr) {
      return named_ == &command ? visible_text(word.name) + ": given twice"
                                : visible_text(named_as_) + " and " + visible_text(word.name) +
                                      ": give one command at a time";
    }
    named_ = &command;
    named_as_ = word.name;
    read_.command = &command;
    CommandLine& line = read_.line;
    // The default goes in first, so a bare "--days" keeps it and "--days=7" replaces it with 7.
    // Such a command takes its value only after "=", which is why number_among_operands looks for
    // a stray number later.
    line.days = command.default_days;
    if (command.default_days > 0) {
      return word.value ? take_days(argument, *word.value, &line.days) : std::nullopt;
    }
    if (takes_value(command)) {
      std::string given;
      std::optional<std::string> value = option_value(arguments_, k, word, true, &given);
      if (!value) {
        return visible_text(word.name) + ": give the folder to draw into";
      }
      line.folder = *value;
      return check_path_value(given, *value, "the folder to draw into");
    }
    if (word.value) {
      return visible_text(argument) + ": " + visible_text(word.name) + " takes no value";
    }
    return std::nullopt;
  }

  // Once the command is known: whether it takes each option given, and what
  // the values say.
  std::optional<std::string> take_options() {
    const Command& command = *read_.command;
    // All options are checked against the command before any value is read, so an option the
    // command does not take is reported ahead of a bad value in an earlier one.
    for (const GivenOption& given : given_) {
      if (!takes_option(command, *given.option)) {
        return visible_text(given.given) + ": " + command_name(command) + " does not take it (" +
               commands_taking(*given.option) + " do)";
      }
    }
    RunOptions& options = read_.line.options;
    for (const GivenOption& given : given_) {
      if (std::optional<std::string> wrong =
              set_run_option(*given.option, given.value, given.given, read_.line.today, &options)) {
        return wrong;
      }
    }
    // Runs after the loop because it judges the options together, with all their values set.
    if (std::optional<std::string> wrong = check_run_options(options)) {
      return wrong;
    }
    return command.default_days > 0 ? number_among_operands() : std::nullopt;
  }

  // "--days 7" means --days=7, not a configuration named 7 (which comes
  // after "--").
  std::optional<std::string> number_among_operands() const {
    const std::vector<std::string>& operands = read_.line.operands;
    // Operands after "--" are spared: in "--days x -- 7" the count before the end is 1, so x is
    // looked at and 7 stays a configuration name.
    for (std::size_t k = 0; k < std::min(operands.size(), operands_before_end_); ++k) {
      const std::string& operand = operands[k];
      if (all_digits(operand)) {
        return operand + ": give the number of days as " + std::string(named_as_) + "=" + operand +
               " (a configuration named " + operand + " as ./" + operand + ")";
      }
    }
    return std::nullopt;
  }

  // Held by reference, so the caller's vector must outlive the Reader.
  const std::vector<std::string>& arguments_;
  ReadCommandLine read_;
  const Command* named_ = nullptr;
  // The command as the user spelled it, for messages. It is a view, so the text behind it must
  // last until take_options is done.
  std::string_view named_as_;
  std::vector<GivenOption> given_;
  // The largest value means no "--" was met; std::min then brings it down to the number of
  // operands, and all of them are looked at.
  std::size_t operands_before_end_ = SIZE_MAX;
};

}  // namespace

ReadCommandLine read_command_line(const std::vector<std::string>& arguments,
                                  const CalendarDate& today) {
  return Reader(arguments, today).read();
}

}  // namespace quorveld
