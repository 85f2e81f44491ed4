// Feeds arbitrary bytes to the reader of the canvas style presets (style.xml) and
// writes the presets it found back out. The reader takes a path, so the input goes
// through a file.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/manga_styles.h"
#include "engine/util/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A private folder in memory where the system has one.
  static const std::string folder = [] {
    char shm[] = "/dev/shm/style_xml_fuzz_XXXXXX";
    char tmp[] = "/tmp/style_xml_fuzz_XXXXXX";
    const char* name = mkdtemp(shm);
    if (!name) name = mkdtemp(tmp);
    return name ? std::string(name) + "/" : std::string("./");
  }();
  const std::string path = folder + "style.xml";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  sarn::CMangaStyles styles;
  styles.Open(sarn::utf8_to_unicode(path));
  for (const sarn::TMangaStyle& s : styles.styles) (void)sarn::CMangaStyles::Caption(s);
  styles.Add(sarn::TMangaStyle{});
  styles.Save(sarn::utf8_to_unicode(path));
  return 0;
}
