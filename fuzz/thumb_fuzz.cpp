// Feeds arbitrary bytes to the thumbnail readers: as a single-file container, and
// split at the first NUL into an XML file and a record file for the two-file
// readers (whole load and single-record read).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/yrv_thumb.h"
#include "engine/util/code_page.h"

namespace {

// One folder per process, named by its pid. It goes under /dev/shm when that is writable, else
// under TMPDIR, else under /tmp. The destructor removes the folder and all its files, ignoring
// errors.
struct TScratch {
  std::string folder;
  TScratch() {
    const char* dir = std::getenv("TMPDIR");
    folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (dir && *dir) ? dir : "/tmp";
    folder += "/thumb_fuzz_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
  }
  ~TScratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string Native(const char* name) const { return folder + "/" + name; }
  std::u16string Wide(const char* name) const { return sarn::utf8_to_unicode(Native(name)); }
};

// Built on the first call and destroyed at exit, so every input reuses one folder.
const TScratch& Scratch() {
  static const TScratch scratch;
  return scratch;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  if (size > 0) std::fwrite(data, 1, size, f);
  return std::fclose(f) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Inputs over 4 MiB are skipped, which also keeps the record length below within int.
  if (size > (1u << 22)) return 0;
  const TScratch& s = Scratch();
  sarn::CImage32 image;
  int w = 0;
  int h = 0;
  if (WriteFile(s.Native("in.vyp"), data, size)) sarn::OpenVYPThumb(&image, s.Wide("in.vyp"), &w, &h);

  // The split works like this: "ab\0cd" (5 bytes) gives xmlLength 2, recordStart 3 and a 2-byte
  // record file. Without a NUL, all bytes go to the XML file and the record file is empty. For
  // size 0, memchr is skipped because data may be null.
  const auto* nul = size > 0 ? static_cast<const uint8_t*>(std::memchr(data, 0, size)) : nullptr;
  const size_t xmlLength = nul ? static_cast<size_t>(nul - data) : size;
  const size_t recordStart = nul ? xmlLength + 1 : size;
  if (WriteFile(s.Native("in.yrv"), data, xmlLength) &&
      WriteFile(s.Native("in.yrvbin"), data + recordStart, size - recordStart)) {
    const int length = static_cast<int>(size - recordStart);
    sarn::OpenYRVThumb(&image, s.Wide("in.yrv"), s.Wide("in.yrvbin"), 0, length, &w, &h);
    // The fast reader gets the same XML bytes as a vector ending in one zero byte.
    std::vector<char> text(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + xmlLength);
    text.push_back('\0');
    sarn::OpenYRVThumbFast(&image, text, s.Wide("in.yrvbin"), 0, length, &w, &h);
  }
  return 0;
}
