#include "reading/config_facts.h"

#include <algorithm>
#include <memory>

#include "base/blanks.h"
#include "input/text_file.h"

namespace quorveld {
namespace {

// A file read twice from one opening: once as a run reads it, then from its
// start again, where the bytes read so far are given again before the rest
// of the file. Only a file that is kept can be read again.
class ReplayedFile final : public InputFile {
 public:
  ReplayedFile(InputFile& file, bool keep) : file_(file), keeping_(keep) {}

  Status read(char* buffer, std::size_t capacity, std::size_t* count) override {
    if (given_ < kept_.size()) {
      *count = kept_.copy(buffer, capacity, given_);
      given_ += *count;
      return Status::success();
    }
    Status status = file_.read(buffer, capacity, count);
    if (keeping_) {
      kept_.append(buffer, *count);
      given_ = kept_.size();
    }
    return status;
  }
  FileId id() const override { return file_.id(); }
  std::uint64_t size() const override { return file_.size(); }

  // The next reads start from the beginning again.
  void replay() {
    keeping_ = false;
    given_ = 0;
  }

 private:
  InputFile& file_;
  bool keeping_;
  std::string kept_;
  std::size_t given_ = 0;
};

// Counts the file's lines and the value lines a run never reaches, and keeps
// the value lines and the comments the check looks at. Returns whether the
// file could be read to its end.
bool survey_lines(InputFile& file, ConfigFacts& facts) {
  TextReader reader(file, kConfigBufferSize);
  LineCounter counter;
  int values = 0;
  std::string comments;
  std::string_view piece;
  while (reader.next(&piece)) {
    counter.count(piece);
    bool kept = facts.value_lines.size() < ConfigFacts::kValueLinesKept;
    std::string_view text = piece.ends_with('\n') ? piece.substr(0, piece.size() - 1) : piece;
    if (is_comment_line(piece)) {
      comments += kept ? std::string(text) + "\n" : "";
      continue;
    }
    if (without_blanks(text).empty()) {
      facts.empty_value_lines.push_back(counter.line());
    }
    if (kept) {
      facts.value_lines.push_back({counter.line(), counter.piece(), std::string(text)});
      facts.comments_before.push_back(std::move(comments));
      comments.clear();
    }
    if (++values > kConfigValueCount && facts.ignored_values++ == 0) {
      facts.first_ignored_line = counter.line();
    }
  }
  facts.comments_at_end = std::move(comments);
  facts.lines = counter.line();
  return reader.status().ok();
}

}  // namespace

std::string config_path_for(const std::vector<std::string>& arguments) {
  return arguments.size() == 1 ? arguments[0] : std::string(kDefaultConfigPath);
}

std::optional<std::string> many_arguments_note(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) {
    return std::nullopt;
  }
  return std::to_string(arguments.size()) +
         " arguments given; a path with spaces needs quotes; reading " +
         std::string(kDefaultConfigPath);
}

void read_config_facts(FileSystem& files, const std::string& path, bool survey,
                       ConfigFacts* facts) {
  facts->loaded.path = path;
  std::unique_ptr<InputFile> file;
  facts->status = files.open_config(path, &file);
  if (!facts->status.ok()) {
    if (survey) {
      facts->name_in_other_case = files.name_in_other_case(path);
    }
    return;
  }
  facts->loaded.id = file->id();
  ObservedFile observed(std::move(file));
  WithoutByteOrderMark text(observed);
  ReplayedFile replayed(text, survey);
  {
    TextReader reader(replayed, kConfigBufferSize);
    facts->status = read_config(reader, &facts->loaded.config, survey ? &facts->sources : nullptr);
  }
  if (!survey || !facts->status.ok()) {
    return;
  }
  replayed.replay();
  if (survey_lines(replayed, *facts)) {
    observed.count_to_end();
  }
  facts->bytes = observed.stored_bytes();
}

}  // namespace quorveld
