#pragma once
// A byte-stream file that keeps its own count of the position and two sticky error
// flags. A writer opens, writes everything, closes and tests only writeError at
// the end: every failure on the way (including a failed open) leaves it set.

#include <cstdint>
#include <cstdio>
#include <string>

namespace sarn {

class CFileSeek {
 public:
  CFileSeek() = default;
  ~CFileSeek();
  CFileSeek(const CFileSeek&) = delete;
  CFileSeek& operator=(const CFileSeek&) = delete;

  // Close any open stream, reset the position and open for binary reading or
  // writing (create or truncate). Success clears the matching error flag; failure
  // leaves no stream and both flags as they were. Neither open ever waits: only a
  // regular file is read, and a folder, a named pipe or a socket is never written.
  bool OpenRead(const std::u16string& path);
  bool OpenWrite(const std::u16string& path);
  // Closes the stream and resets the position; the flags stay.
  void Close();

  // Relative move; the position count follows the request whatever the outcome.
  bool Seek(int delta);
  bool SeekSet();
  // Exactly `length` bytes or false (with readError / writeError set). A length of
  // 0 or less is refused and changes nothing.
  bool Read(void* buffer, int length);
  bool Write(const void* buffer, int length);
  // The low `bytes` (1 to 4) bytes of value, least significant first.
  bool WriteNum(int value, int bytes);
  // Pad the position to a multiple of n by skipping or by writing zero bytes.
  void AlignSeek(int n);
  void AlignWrite(int n);

  // Tests of failing saves: while set, every Write first asks it how many of its
  // bytes reach the file; fewer than asked makes the write fail as a full disk does.
  using TWriteHook = int (*)(int length);
  static TWriteHook writeHook;

  FILE* file = nullptr;
  // Bytes moved since the last open or SeekSet, advanced by every requested length.
  uint64_t position = 0;
  bool readError = true;
  bool writeError = true;

 private:
  bool Open(const std::u16string& path, bool write);
};

}  // namespace sarn
