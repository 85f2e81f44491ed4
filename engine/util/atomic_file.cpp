#include "engine/util/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/util/memory_shortage.h"
#include "engine/util/native_path.h"
#include "engine/util/stale_temp_files.h"
#include "engine/util/temp_file_name.h"

namespace sarn {

namespace {

// The rename itself lives in the folder: only a synced folder keeps it through a
// power loss. Some file systems refuse to sync a folder; the rename stands anyway.
// It runs after the rename, where nothing may fail the save any more: the folder's
// name is copied into a buffer on the stack, never allocated.
void SyncFolder(const std::string& file) {
  const size_t slash = file.rfind('/');
  char folder[4096];
  size_t length = slash == std::string::npos ? 0 : slash == 0 ? 1 : slash;
  if (length >= sizeof(folder)) return;
  if (length == 0) {
    folder[length++] = '.';
  } else {
    file.copy(folder, length);
  }
  folder[length] = '\0';
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// O_EXCL: a name that exists (another save's, a stranger's file, a link) is never
// opened, let alone truncated; a fresh name is tried instead.
int CreateTempFile(const std::string& folder, const std::string& name, std::string* tempPath) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    *tempPath = TempFileName(folder, name);
    const int fd = open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  tempPath->clear();
  return -1;
}

}  // namespace

CAtomicFile::TOpenHook CAtomicFile::openHook = nullptr;

CAtomicFile::~CAtomicFile() { Discard(); }

bool CAtomicFile::Open(const std::u16string& path) {
  Discard();
  if (!ToNativePath(path, native_)) return false;
  const size_t slash = native_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : native_.substr(0, slash + 1);
  const std::string name = native_.substr(folder.size());
  if (name.empty() || name == "." || name == "..") return false;
  if (openHook && !openHook(path)) return false;
  RemoveStaleTempFiles(folder);

  const int fd = CreateTempFile(folder, name, &nativeTemp_);
  if (fd < 0) return false;
  // Held until the rename or removal, so no other process's clean-up takes the file
  // for a leftover. A file system without locks still saves.
  flock(fd, LOCK_EX | LOCK_NB);
  lockFd_ = fd;
  const int streamFd = dup(fd);
  FILE* stream = streamFd >= 0 ? fdopen(streamFd, "wb") : nullptr;
  if (!stream) {
    // The stream's record is allocated: a shortage, not a folder that refuses.
    if (streamFd >= 0 && errno == ENOMEM) NoteMemoryShortage(sizeof(FILE));
    if (streamFd >= 0) close(streamFd);
    Discard();
    return false;
  }
  seek.Close();
  seek.file = stream;
  seek.writeError = false;
  return true;
}

bool CAtomicFile::Commit() {
  if (!seek.file) return false;
  FILE* stream = seek.file;
  bool ok =
      !seek.writeError && std::fflush(stream) == 0 && !std::ferror(stream) && fsync(fileno(stream)) == 0;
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
  }
  Discard();
  return ok;
}

void CAtomicFile::Discard() {
  seek.Close();
  if (!nativeTemp_.empty()) {
    std::remove(nativeTemp_.c_str());
    nativeTemp_.clear();
  }
  if (lockFd_ >= 0) {
    close(lockFd_);
    lockFd_ = -1;
  }
}

}  // namespace sarn
