#include "check/path_expansions.h"

#include <algorithm>

#include "check/words.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

// What a shell or a batch file would put in place of a part of the path.
struct Expansion {
  std::size_t at = 0;
  std::size_t length = 0;
  std::optional<std::string> value;  // where the environment tells
};

// The name of a variable at the start of `text`: a letter or "_", then
// letters, digits and "_"; empty where there is none.
std::string_view name_at_start(std::string_view text) {
  std::size_t length = 0;
  while (length < text.size() && is_name_character(text[length])) {
    ++length;
  }
  bool digit_first = length > 0 && text[0] >= '0' && text[0] <= '9';
  return digit_first ? std::string_view() : text.substr(0, length);
}

// The variable that `text` starts with, as a batch file writes it (%NAME%)
// or, where a shell reads the paths, a shell ($NAME, ${NAME}): its name and
// how many characters stand for it, or none.
// A variable, or a batch file's parameter, whose name is empty.
struct Variable {
  std::string_view name;
  std::size_t length = 0;
};

// A batch file's parameter: %0 to %9, or with modifiers, %~dp0 (the drive
// and folder of the batch file itself).
std::optional<Variable> parameter_at_start(std::string_view text) {
  std::size_t end = 1;
  if (text.size() > end && text[end] == '~') {
    ++end;
    while (end < text.size() &&
           std::string_view("fdpnxsatz").find(text[end]) != std::string_view::npos) {
      ++end;
    }
  }
  if (end >= text.size() || text[end] < '0' || text[end] > '9') {
    return std::nullopt;
  }
  return Variable{"", end + 1};
}

std::optional<Variable> variable_at_start(std::string_view text) {
  if (text.starts_with('%')) {
    if (std::optional<Variable> parameter = parameter_at_start(text)) {
      return parameter;
    }
  }
  auto closed = [&text](std::size_t open, char close) -> std::optional<Variable> {
    std::string_view name = name_at_start(text.substr(open));
    std::size_t end = open + name.size();
    if (name.empty() || (close != '\0' && (end >= text.size() || text[end] != close))) {
      return std::nullopt;
    }
    return Variable{name, end + (close != '\0' ? 1 : 0)};
  };
  if (text.starts_with('%')) {
    return closed(1, '%');
  }
  if (backslash_separates_folders() || !text.starts_with('$')) {
    return std::nullopt;
  }
  return text.starts_with("${") ? closed(2, '}') : closed(1, '\0');
}

// "~" (or "~user") at the start, and every variable.
std::vector<Expansion> expansions_in(std::string_view path, const Environment& environment) {
  auto lookup = [&environment](const std::string& name) -> std::optional<std::string> {
    return environment ? environment(name) : std::nullopt;
  };
  std::vector<Expansion> found;
  std::size_t at = 0;
  if (path.starts_with('~')) {
    at = std::min(path.size(), path.find_first_of(backslash_separates_folders() ? "/\\" : "/"));
    // Only "~" alone is known here: it is the home folder.
    std::optional<std::string> home = at == 1 ? lookup("HOME") : std::nullopt;
    found.push_back({0, at, at == 1 && !home ? lookup("USERPROFILE") : home});
  }
  for (; at < path.size(); ++at) {
    if (std::optional<Variable> variable = variable_at_start(path.substr(at))) {
      // A batch file's parameter stands for what the batch file is given,
      // which no environment tells.
      found.push_back(
          {at, variable->length,
           variable->name.empty() ? std::nullopt : lookup(std::string(variable->name))});
      at += variable->length - 1;
    }
  }
  return found;
}

// The path with every expansion made, and with "/" between folders where
// "\" separates none; nothing where the environment does not tell them all.
std::optional<std::string> expanded(std::string_view path, const std::vector<Expansion>& parts) {
  std::string whole;
  std::size_t from = 0;
  for (const Expansion& part : parts) {
    if (!part.value) {
      return std::nullopt;
    }
    whole += std::string(path.substr(from, part.at - from)) + *part.value;
    from = part.at + part.length;
  }
  whole += path.substr(from);
  if (!backslash_separates_folders()) {
    for (char& c : whole) {
      c = c == '\\' ? '/' : c;
    }
  }
  return whole;
}

}  // namespace

bool is_name_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::optional<PathMistake> expansion_mistake(std::string_view path,
                                             const Environment& environment) {
  std::vector<Expansion> parts = expansions_in(path, environment);
  if (parts.empty()) {
    return std::nullopt;
  }
  std::vector<std::string> shown;
  for (const Expansion& part : parts) {
    shown.push_back(quoted_escaped(path.substr(part.at, part.length)));
  }
  bool one = parts.size() == 1;
  std::string problem = "the path holds " + joined(shown) +
                        ", which a shell or a batch file would expand; a run takes " +
                        (one ? "it as it stands" : "them as they stand");
  std::optional<std::string> whole = expanded(path, parts);
  std::string fix =
      whole ? "write the whole path: " + escaped_bytes(*whole)
            : "write the whole path, with the folder " +
                  std::string(one ? "it stands" : "each stands") + " for in place of " +
                  joined(shown) +
                  (!backslash_separates_folders() && path.find('\\') != std::string_view::npos
                       ? ", and \"/\" between folders"
                       : "");
  return PathMistake{problem, fix, true};
}

std::vector<std::string> variables_in(std::string_view text) {
  std::vector<std::string> shown;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (std::optional<Variable> variable = variable_at_start(text.substr(at))) {
      shown.push_back(quoted_escaped(text.substr(at, variable->length)));
      at += variable->length - 1;
    }
  }
  return shown;
}

}  // namespace quorveld
