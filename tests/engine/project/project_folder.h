#pragma once
// A private folder for the project tests, removed with everything in it when the
// fixture goes; files in it are written and read by name.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/util/code_page.h"

namespace sarn::testing {

class CProjectFolder {
 public:
  CProjectFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrik_project_XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern + "/";
  }
  ~CProjectFolder() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  CProjectFolder(const CProjectFolder&) = delete;
  CProjectFolder& operator=(const CProjectFolder&) = delete;

  std::string Path(const std::string& name) const { return folder_ + name; }
  std::u16string WidePath(const std::string& name) const { return utf8_to_unicode(Path(name)); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string folder_;
};

}  // namespace sarn::testing
