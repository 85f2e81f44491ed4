// Feeds arbitrary bytes to the project file reader as a .vyps file, then writes the
// project back out and draws its panel once, as opening a project in the window
// does. The file lies in a private folder, so that page names that reach the disk
// find only the file itself.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/project/manga_project_view.h"
#include "engine/util/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static const std::string folder = [] {
    char shm[] = "/dev/shm/project_fuzz_XXXXXX";
    char tmp[] = "/tmp/project_fuzz_XXXXXX";
    const char* name = mkdtemp(shm);
    if (!name) name = mkdtemp(tmp);
    return name ? std::string(name) + "/" : std::string("./");
  }();
  const std::string path = folder + "book.vyps";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  sarn::CMangaProjectView view;
  sarn::CProjectScrollBarState bar;
  view.Initialize(&bar, 0);
  bool missing = false;
  if (!view.Open(sarn::utf8_to_unicode(path), &missing)) return 0;
  view.path = sarn::utf8_to_unicode(folder + "again.vyps");
  view.Save();
  view.OnResize(nullptr, nullptr, 160, 240);
  view.UpdateView(nullptr, nullptr);
  return 0;
}
