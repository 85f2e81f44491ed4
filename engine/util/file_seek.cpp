/*
 * CFileSeek wraps a C stream opened through the non-blocking helpers of file_open, and counts the
 * position itself. Open always closes first. OpenRead and OpenWrite clear their error flag only on
 * success. Read, Write and Seek add the requested length to position before they try, so the count
 * follows requests, not bytes moved. AlignSeek and AlignWrite pad from that count.
 */
#include "engine/util/file_seek.h"

#include <sys/types.h>

#include "engine/util/file_open.h"
#include "engine/util/native_path.h"

namespace sarn {

// Closing here means a stream left open by the caller is still released.
CFileSeek::~CFileSeek() { Close(); }

bool CFileSeek::Open(const std::u16string& path, bool write) {
  // Closing first resets position, so a reopened file counts from zero even when the new open
  // fails.
  Close();
  std::string native;
  if (!ToNativePath(path, native)) return false;
  // Only a regular file is read: anything else fails at once, never blocking.
  file = write ? OpenWritableStream(native) : OpenRegularStream(native);
  return file != nullptr;
}

bool CFileSeek::OpenRead(const std::u16string& path) {
  if (!Open(path, false)) return false;
  readError = false;
  return true;
}

bool CFileSeek::OpenWrite(const std::u16string& path) {
  if (!Open(path, true)) return false;
  writeError = false;
  return true;
}

void CFileSeek::Close() {
  if (file) {
    std::fclose(file);
    file = nullptr;
  }
  position = 0;
}

bool CFileSeek::Seek(int delta) {
  // Going through int64_t makes a negative delta wrap in unsigned arithmetic: position 10 with
  // delta -4 gives 6.
  position += static_cast<uint64_t>(static_cast<int64_t>(delta));
  return file && fseeko(file, static_cast<off_t>(delta), SEEK_CUR) == 0;
}

bool CFileSeek::SeekSet() {
  position = 0;
  return file && fseeko(file, 0, SEEK_SET) == 0;
}

bool CFileSeek::Read(void* buffer, int length) {
  if (length <= 0) return false;
  // The count advances before the read, so a failed read still moves position by length.
  position += static_cast<uint64_t>(length);
  if (file && buffer && std::fread(buffer, static_cast<size_t>(length), 1, file) == 1) return true;
  readError = true;
  return false;
}

// One hook shared by every CFileSeek in the process.
CFileSeek::TWriteHook CFileSeek::writeHook = nullptr;

bool CFileSeek::Write(const void* buffer, int length) {
  if (length <= 0) return false;
  position += static_cast<uint64_t>(length);
  if (writeHook) {
    // With a hook that allows 3 of 8 bytes, those 3 reach the file, then the write fails and
    // writeError is set.
    const int allowed = writeHook(length);
    if (allowed < length) {
      if (allowed > 0 && file && buffer) std::fwrite(buffer, static_cast<size_t>(allowed), 1, file);
      writeError = true;
      return false;
    }
  }
  if (file && buffer && std::fwrite(buffer, static_cast<size_t>(length), 1, file) == 1) return true;
  writeError = true;
  return false;
}

bool CFileSeek::WriteNum(int value, int bytes) {
  if (bytes < 1 || bytes > 4) return false;
  // Bytes are taken from the unsigned value: 0x1234 with bytes 2 writes 0x34 then 0x12.
  const uint32_t v = static_cast<uint32_t>(value);
  const unsigned char data[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                 static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  return Write(data, bytes);
}

void CFileSeek::AlignSeek(int n) {
  if (n <= 0) return;
  // Position 10 with n 4 leaves rest 2, so 2 bytes are skipped to reach 12.
  const uint64_t rest = position % static_cast<uint64_t>(n);
  if (rest == 0) return;
  const uint64_t missing = static_cast<uint64_t>(n) - rest;
  position += missing;
  if (file) fseeko(file, static_cast<off_t>(missing), SEEK_CUR);
}

void CFileSeek::AlignWrite(int n) {
  if (n <= 0) return;
  const uint64_t rest = position % static_cast<uint64_t>(n);
  if (rest == 0) return;
  static const unsigned char kZeros[64] = {};
  // Zeros go out in chunks of at most 64, each through Write, so the hook and writeError apply:
  // position 1 with n 100 writes 64 then 35 bytes.
  uint64_t missing = static_cast<uint64_t>(n) - rest;
  while (missing > 0) {
    const int chunk = static_cast<int>(missing < sizeof kZeros ? missing : sizeof kZeros);
    Write(kZeros, chunk);
    missing -= static_cast<uint64_t>(chunk);
  }
}

}  // namespace sarn
