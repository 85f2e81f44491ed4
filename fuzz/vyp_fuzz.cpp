// Feeds arbitrary bytes to the single-file container readers: in memory (with the
// records searched by the names its XML gives), and as a file through the header
// check, the XML-only split, the document facts and the split into two files.

#include <tinyxml2.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/packer_decode.h"
#include "engine/files/vyp_container.h"
#include "engine/files/yrv_document_info.h"
#include "engine/util/code_page.h"
#include "engine/util/xml_file.h"

namespace {

// Files of this process, removed at exit.
struct TScratch {
  std::string folder;
  TScratch() {
    const char* dir = std::getenv("TMPDIR");
    folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (dir && *dir) ? dir : "/tmp";
    folder += "/vyp_fuzz_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
  }
  ~TScratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string Native(const char* name) const { return folder + "/" + name; }
  std::u16string Wide(const char* name) const { return sarn::utf8_to_unicode(Native(name)); }
};

const TScratch& Scratch() {
  static const TScratch scratch;
  return scratch;
}

// Every "bin" attribute of the XML, as a reader would ask for them.
void CollectNames(const tinyxml2::XMLElement* e, std::vector<std::string>* names, int depth) {
  for (; e && names->size() < 16 && depth < 8; e = e->NextSiblingElement()) {
    if (const char* bin = e->Attribute("bin")) names->emplace_back(bin);
    CollectNames(e->FirstChildElement(), names, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  std::string xml;
  sarn::CPackerDecode records;
  int start = 0;
  int end = 0;
  if (sarn::OpenVYPMem(data, static_cast<int64_t>(size), &xml, &records, &start, &end)) {
    tinyxml2::XMLDocument doc;
    std::vector<std::string> names{"thumb"};
    if (sarn::LoadXmlText(xml.data(), xml.size(), &doc)) CollectNames(doc.FirstChildElement(), &names, 0);
    std::vector<uint8_t> payload;
    for (const std::string& name : names) records.Get(name, nullptr, &payload, sarn::kPackerAnySize);
  }

  const TScratch& s = Scratch();
  if (FILE* f = std::fopen(s.Native("in.vyp").c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    sarn::IsValidVYPFile(s.Wide("in.vyp"));
    std::vector<char> text;
    sarn::OpenVYPPrepareMem(s.Wide("in.vyp"), &text, &start, &end);
    sarn::CYRVDocumentInfo info;
    sarn::OpenVYPDocumentInfo(s.Wide("in.vyp"), &info);
    sarn::SplitVYPFile(s.Wide("in.vyp"), s.Wide("out.yrv"));
  }
  return 0;
}
