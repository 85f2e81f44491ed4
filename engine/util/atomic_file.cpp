#include "engine/util/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "engine/util/native_path.h"

namespace sarn {

namespace {

// The rename itself lives in the folder: only a synced folder keeps it through a
// power loss. Some file systems refuse to sync a folder; the rename stands anyway.
void SyncFolder(const std::string& file) {
  const size_t slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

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
    SyncFolder(native_);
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
