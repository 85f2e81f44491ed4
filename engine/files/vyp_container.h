#pragma once
// The single-file document: the document XML and its packed record part joined
// behind a 20-byte header (numbers u32 little-endian):
//   0  8  "yrvpack" and a NUL
//   8  4  version, 0
//   12 4  XML length
//   16 4  record part length
//   20    the XML bytes, then the record bytes, nothing after them.
// A container is built and read in memory (or streamed into the target's own
// temporary), never through temporary files of fixed names. A reader accepts a
// container only when its length is exactly 20 + XML + records, counted in 64 bits.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/packer_decode.h"
#include "engine/util/file_seek.h"

namespace sarn {

constexpr int kVYPHeaderSize = 20;
constexpr uint32_t kVYPVersion = 0;

// Where the parts of a container lie, in bytes from its start.
struct TVYPParts {
  int64_t xmlStart = kVYPHeaderSize;
  int64_t xmlLength = 0;
  int64_t recordStart = kVYPHeaderSize;  // 20 + XML length
  int64_t recordEnd = kVYPHeaderSize;    // recordStart + record length = the file size
};

// The 20 header bytes for parts of these lengths.
void StoreVYPHeader(uint32_t xmlLength, uint32_t recordLength, uint8_t out[kVYPHeaderSize]);

// Checks the header of a container of size bytes: the magic with its NUL, version
// 0, and 20 + XML length + record length equal to size exactly, the whole below
// 2 GiB. False for anything else.
bool ParseVYPHeader(const void* data, int64_t size, TVYPParts* parts);

// The whole container in memory. False when the parts would not fit the format
// (2 GiB in all) or memory runs out.
bool BuildVYP(std::string_view xml, const void* records, int64_t recordLength, std::vector<uint8_t>* out);
// Writes the container to an open file (the temporary of a CAtomicFile, say).
// False when the parts do not fit the format or a write fails.
bool WriteVYP(CFileSeek* file, std::string_view xml, const void* records, int64_t recordLength);
// Replaces the file at path with the container, atomically: the previous file
// stays whole when anything fails.
bool SaveVYPFile(const std::u16string& path, std::string_view xml, const void* records, int64_t recordLength);

// Reads and checks a container held in memory: the XML part as text, and a record
// reader over a copy of the container with its offset at the record part (so the
// records are found where they lie, and Length() is the container's length).
// recordStart and recordEnd may be null.
bool OpenVYPMem(const void* data, int64_t size, std::string* xml, CPackerDecode* records, int* recordStart,
                int* recordEnd);
// The same from a file, read into memory once.
bool OpenVYPFile(const std::u16string& path, std::string* xml, CPackerDecode* records, int* recordStart,
                 int* recordEnd);

// Checks a container file and copies its XML part into xml followed by one NUL
// byte, with the start and end of the record part. The records are not loaded.
bool OpenVYPPrepareMem(const std::u16string& path, std::vector<char>* xml, int* recordStart, int* recordEnd);

// A quick check that the file is as long as its header promises (20 + the two
// lengths); magic and version are not looked at.
bool IsValidVYPFile(const std::u16string& path);

// Writes a two-file document: the records to yrvPath with its extension replaced
// by ".yrvbin" and the XML to yrvPath. Both go to temporaries beside their targets
// and are renamed only when both are written whole, the record file first and the
// XML last, so a failure before that leaves both previous files as they were.
bool SaveYRVPair(const std::u16string& yrvPath, std::string_view xml, const void* records, int64_t recordLength);

// Splits a container into a two-file document at yrvPath (and its ".yrvbin").
bool SplitVYPFile(const std::u16string& vypPath, const std::u16string& yrvPath);

}  // namespace sarn
