#include "engine/util/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "engine/util/native_path.h"

namespace sarn {

CAtomicFile::~CAtomicFile() { Discard(); }

bool CAtomicFile::Open(const std::u16string& path) {
  Discard();
  const std::u16string tempPath = path + u".tmp";
  if (!ToNativePath(path, native_) || !ToNativePath(tempPath, nativeTemp_)) {
    nativeTemp_.clear();
    return false;
  }
  if (!seek.OpenWrite(tempPath)) {
    nativeTemp_.clear();
    return false;
  }
  return true;
}

bool CAtomicFile::Commit() {
  if (!seek.file) return false;
  FILE* stream = seek.file;
  bool ok = !seek.writeError && std::fflush(stream) == 0 && !std::ferror(stream) && fsync(fileno(stream)) == 0;
  // Keep the permissions of the file being replaced.
  struct stat st;
  if (ok && stat(native_.c_str(), &st) == 0) fchmod(fileno(stream), st.st_mode & 07777);
  seek.file = nullptr;
  seek.position = 0;
  ok = std::fclose(stream) == 0 && ok;
  ok = ok && std::rename(nativeTemp_.c_str(), native_.c_str()) == 0;
  if (ok) {
    nativeTemp_.clear();
  } else {
    Discard();
  }
  return ok;
}

void CAtomicFile::Discard() {
  seek.Close();
  if (!nativeTemp_.empty()) {
    std::remove(nativeTemp_.c_str());
    nativeTemp_.clear();
  }
}

}  // namespace sarn
