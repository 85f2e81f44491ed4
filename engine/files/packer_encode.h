#pragma once
// Writes a packed record file: named records one after another, each stored as is or
// as one zlib stream, each going to the file the moment it is added. Records cannot
// be removed or rewritten. The layout is in packer_header.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/file_seek.h"

namespace sarn {

// The size every record file a packer writes must stay below: 2 GiB. A test lowers
// it (0 restores it) to reach that bound with small documents.
int64_t PackerWriteLimit();
void SetPackerWriteLimitForTest(int64_t bytes);

class CPackerEncode {
 public:
  CPackerEncode() = default;
  // Closes the file without reporting write errors; call Save to learn of them.
  ~CPackerEncode() = default;
  CPackerEncode(const CPackerEncode&) = delete;
  CPackerEncode& operator=(const CPackerEncode&) = delete;

  // Creates or truncates the file. False when it cannot be opened.
  bool Open(const std::u16string& path);
  // Collects the records in memory instead of a file, for a container that joins
  // them with its XML. After a successful Save, Bytes() holds the whole record part.
  bool OpenMem();
  // The records collected by a memory packer; empty for a file packer.
  const std::vector<uint8_t>& Bytes() const { return mem_; }
  // Hands the collected records over, leaving the packer empty.
  std::vector<uint8_t> TakeBytes() { return std::move(mem_); }

  // Appends one record holding size bytes of data, with method 0 (stored) or 1
  // (zlib). False, writing nothing, for a name of more than 63 bytes or holding a
  // NUL, a method other than 0 or 1, a negative size, or no open file. Also false
  // when compressing fails or the file would reach 2 GiB: both leave the file
  // unusable, and Save reports the save as failed. Errors of the write itself only
  // show in Save.
  bool AddData(const void* data, int size, std::string_view name, unsigned method);

  // Appends the whole content of a file as one record; an empty file gives a record
  // of 0 bytes. False for a name of 63 bytes or more, or a file that is missing,
  // unreadable or of 2 GiB or more.
  bool AddFile(const std::u16string& path, std::string_view name, unsigned method);

  // Flushes and closes the file. True only when it had been opened and every record
  // was written whole.
  bool Save();

  // True once a record was refused because the file would have reached 2 GiB, which
  // the format cannot hold; the save road tells the user so.
  bool IsTooLarge() const { return tooLarge_; }
  // The most bytes one more record can hold before the file would reach the limit.
  int64_t Room() const;
  // Fails the file as too large: a record being built outside the packer is past
  // Room() already.
  void RefuseTooLarge() {
    tooLarge_ = true;
    failed_ = true;
  }

 private:
  bool WriteRecord(const void* payload, int storedSize, int unpackedSize, std::string_view name,
                   unsigned method);

  bool Emit(const void* data, int length);

  CFileSeek file_;
  std::vector<uint8_t> mem_;
  bool memory_ = false;
  int64_t written_ = 0;
  bool opened_ = false;
  bool failed_ = false;
  bool tooLarge_ = false;
};

}  // namespace sarn
