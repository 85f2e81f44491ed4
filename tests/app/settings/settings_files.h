#pragma once
// A private folder for the settings files of one test, and small file helpers.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sarn::test {

class CSettingsDir {
 public:
  CSettingsDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrik-settings-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~CSettingsDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  CSettingsDir(const CSettingsDir&) = delete;
  CSettingsDir& operator=(const CSettingsDir&) = delete;

  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::u16string Wide(const std::string& name) const {
    const std::string p = File(name);
    return std::u16string(p.begin(), p.end());  // the folder and the test names are ASCII
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(static_cast<char>(c));
  return out;
}

// Runs a shell command; its exit status, or -1 when it could not run.
inline int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

inline bool HaveCommand(const char* name) {
  return RunCommand(std::string("command -v ") + name + " >/dev/null 2>&1") == 0;
}

}  // namespace sarn::test
