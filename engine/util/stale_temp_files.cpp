#include "engine/util/stale_temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "engine/util/temp_file_name.h"

namespace sarn {

namespace {

struct TFolderCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool ProcessIsGone(int pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// A save in progress holds its temporary file locked (see CAtomicFile), so getting
// the lock proves that no running save, of this process or another, writes it.
bool RemoveIfStale(int dirFd, const char* name, int pid) {
  struct stat st;
  if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    return false;
  }
  const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened;
  bool remove = fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino &&
                flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (remove) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const bool old = now.tv_sec - opened.st_mtim.tv_sec > kStaleTempSeconds;
    remove = ProcessIsGone(pid) || old;
  }
  // Removed while still locked, so no save can take it up in between.
  remove = remove && unlinkat(dirFd, name, 0) == 0;
  close(fd);
  return remove;
}

}  // namespace

int RemoveStaleTempFiles(const std::string& folder) {
  std::unique_ptr<DIR, TFolderCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return 0;
  const int dirFd = dirfd(dir.get());
  int removed = 0;
  while (const dirent* entry = readdir(dir.get())) {
    int pid = 0;
    if (ParseTempFileName(entry->d_name, &pid) && RemoveIfStale(dirFd, entry->d_name, pid)) ++removed;
  }
  return removed;
}

}  // namespace sarn
