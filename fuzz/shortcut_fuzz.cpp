// Feeds arbitrary bytes to the reader of the key bindings (shortcut.xml). The reader
// takes a path, so the input goes through a file in a private folder; the table it
// fills is then written out again, as the program does at close.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/settings/tavrik_shortcut.h"
#include "engine/util/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A private folder in memory where the system has one.
  static const std::string folder = [] {
    char shm[] = "/dev/shm/shortcut_fuzz_XXXXXX";
    char tmp[] = "/tmp/shortcut_fuzz_XXXXXX";
    const char* name = mkdtemp(shm);
    if (!name) name = mkdtemp(tmp);
    return name ? std::string(name) + "/" : std::string("./");
  }();
  const std::string path = folder + "shortcut.xml";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  static sarn::CTavrikShortcut table;
  table.SetDefault();
  if (table.Open(sarn::utf8_to_unicode(path)) == sarn::TSettingsFileState::Read) {
    for (const sarn::CShortcutPattern& p : table.Patterns) (void)table.GetShortcut(p.Id);
    table.Save(sarn::utf8_to_unicode(folder + "out.xml"));
  }
  return 0;
}
