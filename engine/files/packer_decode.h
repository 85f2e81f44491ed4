#pragma once
// Reads a packed record file (layout in packer_header.h), either held whole in memory
// and searched by name any number of times, or one record straight from a file.
// Every size in the file is checked before use: a damaged or hostile file gives
// false, never a read outside the file or an unbounded walk.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/files/packer_header.h"
#include "engine/util/file_read.h"

namespace sarn {

// A cap for readers that take a record whatever its size: the format's own limit.
constexpr int64_t kPackerAnySize = kPackerSizeLimit;

class CPackerDecode {
 public:
  // Reads the whole file into memory, dropping what was held before (also on
  // failure). False when it is missing, empty, unreadable or of 2 GiB or more.
  bool Open(const std::u16string& path);
  // Takes a private copy of size bytes. False for a negative size or null data.
  bool OpenMem(const void* data, int size);
  // Where the records begin in the buffer (a negative offset counts as 0).
  void SetOffset(int offset) {
    offset_ = offset;
    index_.clear();
    indexed_ = false;
  }
  // The length of the whole buffer, whatever the offset.
  int Length() const { return static_cast<int>(file_.size); }
  // The whole buffer (Length() bytes), for readers that find parts of a container
  // in it before the records are searched.
  const uint8_t* Data() const { return file_.buffer.data(); }

  // Finds the first record from the offset on whose name is exactly name (whole,
  // case-sensitive) and whose method is 0 or 1, and hands out its header and its
  // unpacked payload (empty for an unpacked size of 0). Records of other methods are
  // passed over, and so is a damaged header: the walk resumes at the next sound
  // header after it (a "PAC " whose sizes agree and fit), so that one damaged record
  // does not hide the ones behind it. False when no record matches or when the
  // matching record does not unpack to exactly its unpacked size. header and payload
  // may be null; the payload is emptied first.
  // cap is the most the caller can use of a payload: a record that claims more is
  // refused before anything is copied or inflated (its header is still handed out),
  // so a small file cannot make a reader inflate gigabytes it would then throw away.
  bool Get(std::string_view name, TPackerHeader* header, std::vector<uint8_t>* payload, int64_t cap) const;
  // Whether a record that Get would take is there, whether or not it unpacks: a
  // false Get then tells a damaged record from a missing one.
  bool Contains(std::string_view name) const;
  // As Get, except that a stored record's payload is handed out where it lies in
  // the buffer (valid while this reader holds the file) instead of being copied:
  // *data and *length point at it, and scratch stays empty. A packed record is
  // unpacked into scratch, which they then point at.
  bool GetView(std::string_view name, std::vector<uint8_t>* scratch, const uint8_t** data, int64_t* length,
               int64_t cap) const;

  // The same search in a file that is not loaded: only record headers are read and
  // payloads are skipped until the match, starting start bytes into the file. A
  // damaged header is passed over as Get does, the file being scanned from disk for
  // the next sound header. A packed record is read from the file piece by piece as
  // it inflates, so that memory stays near cap whatever its stored size.
  static bool GetDirect(const std::u16string& path, int start, std::string_view name, TPackerHeader* header,
                        std::vector<uint8_t>* payload, int64_t cap);

 private:
  // The stored bytes of the first record named `name` (its header in *found), or null
  // when there is none.
  const uint8_t* Find(std::string_view name, TPackerHeader* found) const;
  // The position of the first sound header at or after from, or -1. Remembered, so
  // that a document whose layers are all looked up behind one damaged record scans
  // that record's bytes once, not once a layer. (Lookups run on one thread.)
  int64_t NextSoundHeader(int64_t from) const;
  // Walks the records once from the offset, as Find would, and notes where each name
  // that Find can take first stands: a document looks up one record per layer and
  // object, which would otherwise walk the file from its start each time.
  void BuildIndex() const;

  CFileRead file_;
  int offset_ = 0;
  mutable std::map<int64_t, int64_t> resync_;  // NextSoundHeader's answers
  mutable std::unordered_map<std::string, int64_t> index_;  // BuildIndex's positions
  mutable bool indexed_ = false;
};

}  // namespace sarn
