// Feeds arbitrary bytes to the packed record readers: the in-memory reader at a few
// offsets, asking for the names the records themselves carry, and the direct reader
// on the same bytes as a file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/packer_decode.h"
#include "engine/files/packer_header.h"
#include "engine/util/code_page.h"

namespace {

// Names worth asking for: those of the first records, found by a walk that trusts
// nothing (the readers must cope with whatever it finds), and one fixed name.
std::vector<std::string> Names(const uint8_t* data, size_t size) {
  std::vector<std::string> names{"thumb"};
  size_t pos = 0;
  for (int i = 0; i < 4 && size - pos >= static_cast<size_t>(sarn::kPackerHeaderSize); ++i) {
    sarn::TPackerHeader h;
    const bool sound = sarn::LoadPackerHeader(data + pos, &h);
    if (std::string(h.magic, 4) == "PAC ") names.emplace_back(h.Name());
    if (!sound || h.recordSize > size - pos) break;
    pos += h.recordSize;
  }
  return names;
}

// A file of this process for the direct reader, removed at exit.
struct TScratchFile {
  std::string native;
  std::u16string wide;
  TScratchFile() {
    // Memory-backed when possible: a disk file per input would bound the speed.
    const char* dir = std::getenv("TMPDIR");
    native = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (dir && *dir) ? dir : "/tmp";
    native += "/packer_fuzz_" + std::to_string(getpid()) + ".bin";
    wide = sarn::utf8_to_unicode(native);
  }
  ~TScratchFile() { std::remove(native.c_str()); }
};

const TScratchFile& Scratch() {
  static const TScratchFile file;
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  const std::vector<std::string> names = Names(data, size);
  sarn::CPackerDecode dec;
  if (!dec.OpenMem(data, static_cast<int>(size))) return 0;
  sarn::TPackerHeader header;
  std::vector<uint8_t> payload;
  const int offsets[] = {0, size > 0 ? data[0] : 0, -3};
  for (const int offset : offsets) {
    dec.SetOffset(offset);
    for (const std::string& name : names) {
      dec.Get(name, &header, &payload, sarn::kPackerAnySize);
      // A small cap, as a thumbnail's reader gives: refused records take this path.
      dec.Get(name, &header, &payload, size > 1 ? data[1] : 0);
    }
  }

  const std::u16string& path = Scratch().wide;
  if (FILE* f = std::fopen(Scratch().native.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    for (const std::string& name : names) {
      sarn::CPackerDecode::GetDirect(path, 0, name, &header, &payload, sarn::kPackerAnySize);
      sarn::CPackerDecode::GetDirect(path, offsets[1], name, &header, nullptr, sarn::kPackerAnySize);
      sarn::CPackerDecode::GetDirect(path, 0, name, &header, &payload, size > 1 ? data[1] : 0);
    }
  }
  return 0;
}
