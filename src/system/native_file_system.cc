#include "system/native_file_system.h"

#include "system/native_files.h"

namespace quorveld {
namespace {

// The configuration, the log and the templates open alike: for reading, with no lock of
// their own. A path with a NUL byte is refused here for every system, before
// the system could take it for the shorter path in front of the NUL.
class NativeFileSystem final : public FileSystem {
 public:
  Status open_config(const std::string& path, std::unique_ptr<InputFile>* file) override {
    return open_log(path, file);
  }
  Status open_template(const std::string& path, std::unique_ptr<InputFile>* file) override {
    return open_log(path, file);
  }
  Status open_log(const std::string& path, std::unique_ptr<InputFile>* file) override {
    if (holds_nul(path)) {
      return Status::failure(Operation::kOpenForReading, path, kNulInPath);
    }
    return open_native_for_reading(path, file);
  }
  Status open_bulletin(const std::string& path, std::unique_ptr<BulletinFile>* file) override {
    if (holds_nul(path)) {
      return Status::failure(Operation::kOpenForWriting, path, kNulInPath);
    }
    return open_native_bulletin(path, file);
  }
  Status inspect(const std::string& path, PathInfo* info) override {
    if (holds_nul(path)) {
      *info = PathInfo();
      return Status::failure(Operation::kOpenForReading, path, kNulInPath);
    }
    return inspect_native_path(path, info);
  }
  void look_ahead(const std::string& path, BulletinOutlook* outlook) override {
    *outlook = BulletinOutlook();
    if (!holds_nul(path)) {
      look_ahead_natively(path, outlook);
    }
  }
  std::string path_key(const std::string& path) override { return native_path_key(path); }
  std::string name_in_other_case(const std::string& path) override {
    return holds_nul(path) ? std::string() : native_name_in_other_case(path);
  }
};

}  // namespace

std::unique_ptr<FileSystem> open_native_file_system() {
  return std::make_unique<NativeFileSystem>();
}

}  // namespace quorveld
