#pragma once
// Runs a call that might wait on a named pipe on a thread of its own, so that a test
// of "never waits" fails instead of hanging: when the call has not ended after a
// generous while, the pipe's other end is opened and closed again until it has,
// which releases an open that waits for it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>

namespace sarn::testing_util {

// Makes a named pipe at path; false when the system cannot.
inline bool MakePipe(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

// True when call ended by itself, false when it had to be released.
template <class F>
bool EndsWithoutWaitingOn(const std::string& pipe, F&& call) {
  auto done = std::async(std::launch::async, std::forward<F>(call));
  if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready) {
    done.get();
    return true;
  }
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  }
  done.get();
  return false;
}

}  // namespace sarn::testing_util
