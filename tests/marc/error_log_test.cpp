#include "marc/error_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/test_support.h"

namespace veltrane {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Sets an environment variable for one scope (unset when `value` is null).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A folder below a regular file cannot be written, not even by root.
TEST(ErrorLogTest, AnUnwritableFolderSendsTheLogToTheStateFolder) {
  TempDir dir;
  WriteFile(dir.Path("file"), "");
  const std::string blocked = dir.Path("file/bin");
  {
    ScopedEnv state("XDG_STATE_HOME", dir.Path("state").c_str());
    std::filesystem::create_directory(dir.Path("bin"));
    EXPECT_EQ(ErrorLogPathIn(dir.Path("bin")), dir.Path("bin/ErrorLog.txt"));
    EXPECT_EQ(ErrorLogPathIn(blocked), dir.Path("state/veltrane/ErrorLog.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("state/veltrane")));
  }
  {
    ScopedEnv state("XDG_STATE_HOME", "");
    ScopedEnv home("HOME", dir.Path("home").c_str());
    EXPECT_EQ(ErrorLogPathIn(blocked), dir.Path("home/.local/state/veltrane/ErrorLog.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("home/.local/state/veltrane")));
  }
}

}  // namespace
}  // namespace veltrane
