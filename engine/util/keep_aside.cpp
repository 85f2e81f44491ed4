/*
 * Copies a file to a fresh name beside it. The name is built from the reason and a local time
 * stamp, with a numeric suffix when taken. It opens the source with OpenRegularFile, claims the
 * target with O_EXCL, copies in 64 KiB reads, and syncs before returning. A failed copy removes
 * the partial target.
 */
#include "engine/util/keep_aside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "engine/util/code_page.h"
#include "engine/util/file_open.h"
#include "engine/util/native_path.h"

namespace sarn {
namespace {

// Bounds the search for a free name to the base plus suffixes "-2" to "-1000".
constexpr int kKeepAsideMaxTries = 1000;

bool KeepAsideWriteAll(int fd, const char* data, size_t size) {
  // write may move fewer bytes than asked, so the loop goes on from where it stopped. EINTR
  // retries.
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies everything from `in` to `out`; false on any read or write error.
bool KeepAsideCopy(int in, int out) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = read(in, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!KeepAsideWriteAll(out, buffer.data(), static_cast<size_t>(n))) return false;
  }
}

}  // namespace

std::u16string KeepAside(const std::u16string& path, const std::string& why, const std::tm* now) {
  std::string source;
  if (!ToNativePath(path, source)) return {};
  // OpenRegularFile refuses anything but a regular file and never blocks on a pipe.
  const int in = OpenRegularFile(source);
  if (in < 0) return {};

  std::tm local{};
  if (now) {
    local = *now;
  } else {
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &local);
  }
  char stamp[32];
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted to print four-digit years and
  // months 01 to 12.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  const std::string base = source + "." + why + "-" + stamp;

  std::string target;
  int out = -1;
  for (int i = 1; i <= kKeepAsideMaxTries && out < 0; ++i) {
    target = i == 1 ? base : base + "-" + std::to_string(i);
    // O_EXCL: a name that is taken, by an earlier kept file or anything else, is
    // never opened, let alone truncated.
    out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Any error other than a taken name, such as a folder that is not writable, ends the search at
    // once.
    if (out < 0 && errno != EEXIST) break;
  }
  if (out < 0) {
    close(in);
    return {};
  }
  // fsync runs only after a complete copy, so success means the bytes reached the disk.
  const bool copied = KeepAsideCopy(in, out) && fsync(out) == 0;
  close(in);
  // close can report a late write error. Either failure unlinks the target, so no partial copy is
  // left behind.
  if (close(out) != 0 || !copied) {
    unlink(target.c_str());
    return {};
  }
  return utf8_to_unicode(target);
}

}  // namespace sarn
