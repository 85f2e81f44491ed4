#pragma once
// A fresh, empty folder under the test temp folder, removed with everything in it
// when the object goes out of scope.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/util/code_page.h"

namespace sarn::testing_util {

class CScratchFolder {
 public:
  CScratchFolder() {
    std::string pattern = ::testing::TempDir();
    if (pattern.empty() || pattern.back() != '/') pattern += '/';
    pattern += "tavrik_util_XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern + '/';
  }
  ~CScratchFolder() {
    if (!path_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(path_, ec);
    }
  }
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  // Narrow (UTF-8) and wide forms of the folder + name; the folder ends in '/'.
  std::string Native(const std::string& name = "") const { return path_ + name; }
  std::u16string Wide(const std::string& name = "") const { return utf8_to_unicode(path_ + name); }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Native(name), std::ios::binary);
    out << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void MakeFolder(const std::string& name) const { std::filesystem::create_directories(Native(name)); }

 private:
  std::string path_;
};

}  // namespace sarn::testing_util
