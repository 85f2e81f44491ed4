/*
 * Builds and reads the VYP container: a fixed header (eight magic bytes, then version, XML length
 * and record length as little-endian u32), the XML text, then the record part. BuildVYP assembles
 * it in memory, WriteVYP streams it, and SaveVYPFile writes it through an atomic file.
 * ParseVYPHeader checks a header against the total size and gives the part offsets, which
 * OpenVYPMem, OpenVYPFile and OpenVYPPrepareMem use. SaveYRVPair writes the same content as two
 * files, the XML and a `.yrvbin` record file, and SplitVYPFile converts one container into that
 * pair.
 */
#include "engine/files/vyp_container.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/files/le_word.h"
#include "engine/files/packer_header.h"
#include "engine/util/atomic_file.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/path_util.h"

namespace sarn {
namespace {

constexpr char kMagic[8] = {'y', 'r', 'v', 'p', 'a', 'c', 'k', '\0'};

// The record part is searched with int offsets, so the whole container stays below
// 2 GiB, as its record part alone must.
bool FitsFormat(int64_t xmlLength, int64_t recordLength) {
  // Both lengths must be non-negative, and the header, XML and records together must stay below
  // kPackerSizeLimit.
  return xmlLength >= 0 && recordLength >= 0 && kVYPHeaderSize + xmlLength + recordLength < kPackerSizeLimit;
}

// Writes length bytes (64-bit) in pieces the stream takes.
bool WriteAll(CFileSeek* file, const void* data, int64_t length) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (length > 0) {
    // Pieces are at most 1 GiB (1 << 30) because Write takes an int: 1.5 GiB goes out as 1 GiB,
    // then 0.5 GiB.
    const int chunk = static_cast<int>(length > (1 << 30) ? (1 << 30) : length);
    if (!file->Write(p, chunk)) return false;
    p += chunk;
    length -= chunk;
  }
  return true;
}

// The size of an open stream's file; -1 when it cannot be told.
int64_t StreamSize(FILE* stream) {
  struct stat st;
  // A pipe or other non-regular file has no size to compare, and -1 then fails the caller's
  // header-size check.
  if (!stream || fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

// Reads the header of an open container and checks it against the file's size.
bool ReadHeader(CFileSeek* file, TVYPParts* parts) {
  const int64_t size = StreamSize(file->file);
  if (size < kVYPHeaderSize) return false;
  uint8_t header[kVYPHeaderSize];
  if (!file->Read(header, kVYPHeaderSize)) return false;
  // p is copied to *parts only after every check passes, so a rejected header leaves *parts as it
  // was.
  TVYPParts p;
  if (std::memcmp(header, kMagic, 8) != 0 || LoadLE32(header + 8) != kVYPVersion) return false;
  p.xmlLength = LoadLE32(header + 12);
  const int64_t recordLength = LoadLE32(header + 16);
  // The lengths come from u32 fields, so their int64 sum cannot overflow before FitsFormat and the
  // exact-size comparison judge them.
  if (!FitsFormat(p.xmlLength, recordLength) || kVYPHeaderSize + p.xmlLength + recordLength != size)
    return false;
  p.recordStart = kVYPHeaderSize + p.xmlLength;
  p.recordEnd = p.recordStart + recordLength;
  *parts = p;
  return true;
}

}  // namespace

void StoreVYPHeader(uint32_t xmlLength, uint32_t recordLength, uint8_t out[kVYPHeaderSize]) {
  // Layout: magic at byte 0, version at 8, XML length at 12, record length at 16.
  std::memcpy(out, kMagic, 8);
  StoreLE32(out + 8, kVYPVersion);
  StoreLE32(out + 12, xmlLength);
  StoreLE32(out + 16, recordLength);
}

bool ParseVYPHeader(const void* data, int64_t size, TVYPParts* parts) {
  if (!data || size < kVYPHeaderSize) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (std::memcmp(bytes, kMagic, 8) != 0 || LoadLE32(bytes + 8) != kVYPVersion) return false;
  const int64_t xmlLength = LoadLE32(bytes + 12);
  const int64_t recordLength = LoadLE32(bytes + 16);
  // u32 fields can still describe more than the format allows, so FitsFormat is applied before any
  // offset is computed.
  if (!FitsFormat(xmlLength, recordLength)) return false;
  // One byte more or less than the header promises is a damaged file.
  if (kVYPHeaderSize + xmlLength + recordLength != size) return false;
  if (parts) {
    parts->xmlStart = kVYPHeaderSize;
    parts->xmlLength = xmlLength;
    parts->recordStart = kVYPHeaderSize + xmlLength;
    parts->recordEnd = parts->recordStart + recordLength;
  }
  return true;
}

bool BuildVYP(std::string_view xml, const void* records, int64_t recordLength, std::vector<uint8_t>* out) {
  if (!out || !FitsFormat(static_cast<int64_t>(xml.size()), recordLength) || (recordLength > 0 && !records)) {
    return false;
  }
  uint8_t header[kVYPHeaderSize];
  // FitsFormat has kept both lengths below the size limit, so the u32 casts keep their values.
  StoreVYPHeader(static_cast<uint32_t>(xml.size()), static_cast<uint32_t>(recordLength), header);
  const size_t size = kVYPHeaderSize + xml.size() + static_cast<size_t>(recordLength);
  try {
    out->clear();
    // The full size is reserved once. If that or an insert throws, the shortage is noted with that
    // size and out is left empty.
    out->reserve(size);
    out->insert(out->end(), header, header + kVYPHeaderSize);
    out->insert(out->end(), xml.begin(), xml.end());
    const auto* r = static_cast<const uint8_t*>(records);
    if (recordLength > 0) out->insert(out->end(), r, r + recordLength);
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage(size);
    out->clear();
    return false;
  }
  return true;
}

bool WriteVYP(CFileSeek* file, std::string_view xml, const void* records, int64_t recordLength) {
  if (!file || !file->file || !FitsFormat(static_cast<int64_t>(xml.size()), recordLength) ||
      (recordLength > 0 && !records)) {
    return false;
  }
  uint8_t header[kVYPHeaderSize];
  StoreVYPHeader(static_cast<uint32_t>(xml.size()), static_cast<uint32_t>(recordLength), header);
  if (!file->Write(header, kVYPHeaderSize)) return false;
  if (!WriteAll(file, xml.data(), static_cast<int64_t>(xml.size()))) return false;
  // Also fails when the stream has recorded a write error.
  return WriteAll(file, records, recordLength) && !file->writeError;
}

bool SaveVYPFile(const std::u16string& path, std::string_view xml, const void* records,
                 int64_t recordLength) {
  if (!FitsFormat(static_cast<int64_t>(xml.size()), recordLength)) return false;
  CAtomicFile target;
  if (!target.Open(path)) return false;
  // A partial file is discarded rather than committed.
  if (!WriteVYP(&target.seek, xml, records, recordLength)) {
    target.Discard();
    return false;
  }
  return target.Commit();
}

bool OpenVYPMem(const void* data, int64_t size, std::string* xml, CPackerDecode* records, int* recordStart,
                int* recordEnd) {
  TVYPParts parts;
  if (!ParseVYPHeader(data, size, &parts)) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The record reader covers the whole buffer, header included; SetOffset below points it at the
  // record part.
  if (records && !records->OpenMem(data, static_cast<int>(size))) return false;
  try {
    if (xml)
      xml->assign(reinterpret_cast<const char*>(bytes + parts.xmlStart),
                  static_cast<size_t>(parts.xmlLength));
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    return false;
  }
  if (records) records->SetOffset(static_cast<int>(parts.recordStart));
  if (recordStart) *recordStart = static_cast<int>(parts.recordStart);
  if (recordEnd) *recordEnd = static_cast<int>(parts.recordEnd);
  return true;
}

bool OpenVYPFile(const std::u16string& path, std::string* xml, CPackerDecode* records, int* recordStart,
                 int* recordEnd) {
  // The file is read once, into the record reader, and the XML copied out of it.
  CPackerDecode local;
  // Without a caller's reader, a local one holds the file only for the XML copy.
  CPackerDecode* reader = records ? records : &local;
  if (!reader->Open(path)) return false;
  TVYPParts parts;
  // The header is checked against the bytes the reader holds, so a file whose size differs from
  // the header's totals is refused.
  if (!ParseVYPHeader(reader->Data(), reader->Length(), &parts)) return false;
  try {
    if (xml) {
      xml->assign(reinterpret_cast<const char*>(reader->Data() + parts.xmlStart),
                  static_cast<size_t>(parts.xmlLength));
    }
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    return false;
  }
  reader->SetOffset(static_cast<int>(parts.recordStart));
  if (recordStart) *recordStart = static_cast<int>(parts.recordStart);
  if (recordEnd) *recordEnd = static_cast<int>(parts.recordEnd);
  return true;
}

// Reads only the header and the XML from the file, not the record part. The XML comes back
// NUL-terminated in a buffer one byte longer than its length.
bool OpenVYPPrepareMem(const std::u16string& path, std::vector<char>* xml, int* recordStart, int* recordEnd) {
  CFileSeek file;
  if (!file.OpenRead(path)) return false;
  TVYPParts parts;
  if (!ReadHeader(&file, &parts)) return false;
  std::vector<char> text;
  try {
    text.resize(static_cast<size_t>(parts.xmlLength) + 1);
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    return false;
  }
  // An empty XML skips the read, and the buffer then holds only the terminator.
  if (parts.xmlLength > 0 && !file.Read(text.data(), static_cast<int>(parts.xmlLength))) return false;
  text.back() = '\0';
  if (xml) xml->swap(text);
  if (recordStart) *recordStart = static_cast<int>(parts.recordStart);
  if (recordEnd) *recordEnd = static_cast<int>(parts.recordEnd);
  return true;
}

bool IsValidVYPFile(const std::u16string& path) {
  CFileSeek file;
  if (!file.OpenRead(path)) return false;
  const int64_t size = StreamSize(file.file);
  if (size < kVYPHeaderSize) return false;
  uint8_t header[kVYPHeaderSize];
  if (!file.Read(header, kVYPHeaderSize)) return false;
  // Only the file size is compared with the two lengths in the header; the magic and version are
  // not read.
  return size == kVYPHeaderSize + static_cast<int64_t>(LoadLE32(header + 12)) + LoadLE32(header + 16);
}

bool SaveYRVPair(const std::u16string& yrvPath, std::string_view xml, const void* records,
                 int64_t recordLength) {
  const std::u16string binPath = ChangeFileExt(yrvPath, u".yrvbin");
  // Without an extension the two names would be one file.
  if (binPath == yrvPath || recordLength < 0 || recordLength >= kPackerSizeLimit ||
      static_cast<int64_t>(xml.size()) >= kPackerSizeLimit || (recordLength > 0 && !records)) {
    return false;
  }
  CAtomicFile bin;
  CAtomicFile text;
  // Both targets are opened before anything is written, so neither is written when either name
  // cannot be opened.
  if (!bin.Open(binPath) || !text.Open(yrvPath)) return false;
  bool ok = WriteAll(&bin.seek, records, recordLength) && WriteAll(&text.seek, xml.data(), xml.size());
  // Both must be whole before either replaces its target; a full disk shows at the
  // flush at the latest.
  ok = ok && !bin.seek.writeError && !text.seek.writeError && std::fflush(bin.Stream()) == 0 &&
       std::fflush(text.Stream()) == 0;
  if (!ok) return false;
  // The record file first and the XML, which is what the user opens, last.
  if (!bin.Commit()) return false;
  return text.Commit();
}

bool SplitVYPFile(const std::u16string& vypPath, const std::u16string& yrvPath) {
  CPackerDecode reader;
  std::string xml;
  int start = 0;
  int end = 0;
  if (!OpenVYPFile(vypPath, &xml, &reader, &start, &end)) return false;
  // The record part is the reader's bytes from start to end, so its length is end - start.
  return SaveYRVPair(yrvPath, xml, reader.Data() + start, end - start);
}

}  // namespace sarn
