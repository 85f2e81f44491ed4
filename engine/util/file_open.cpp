#include "engine/util/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

// O_NONBLOCK: opening a named pipe would otherwise wait for the other end, for
// good. O_NOCTTY: a terminal named here must not become ours.
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Keeps fd when the kind of what it opened is one to take, with reads and writes
// blocking again (so nothing that takes it over meets EAGAIN); else closes it.
int Settle(int fd, bool (*take)(mode_t)) {
  if (fd < 0) return -1;
  struct stat st;
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !take(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::FILE* Stream(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  std::FILE* stream = fdopen(fd, mode);
  if (!stream) {
    // The stream's record is allocated: a file that opened but could not be had
    // as a stream ran short of memory, it is not missing.
    if (errno == ENOMEM) NoteMemoryShortage(sizeof(std::FILE));
    close(fd);
  }
  return stream;
}

}  // namespace

int OpenRegularFile(const std::string& native) {
  return Settle(open(native.c_str(), O_RDONLY | kOpenFlags), [](mode_t m) { return S_ISREG(m); });
}

std::FILE* OpenRegularStream(const std::string& native) { return Stream(OpenRegularFile(native), "rb"); }

std::FILE* OpenWritableStream(const std::string& native) {
  const int fd = Settle(open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kOpenFlags, 0666),
                        [](mode_t m) { return !S_ISDIR(m) && !S_ISFIFO(m) && !S_ISSOCK(m); });
  return Stream(fd, "wb");
}

}  // namespace sarn
