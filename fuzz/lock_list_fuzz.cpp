// Feeds arbitrary bytes to the reader of the lock list (lock.xml). The reader takes a
// settings folder, so the input goes through a file in a private folder; entries
// are only read, never deleted.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/lock_info.h"
#include "engine/util/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A private folder in memory where the system has one.
  static const std::string folder = [] {
    char shm[] = "/dev/shm/lock_list_fuzz_XXXXXX";
    char tmp[] = "/tmp/lock_list_fuzz_XXXXXX";
    const char* name = mkdtemp(shm);
    if (!name) name = mkdtemp(tmp);
    return name ? std::string(name) + "/" : std::string("./");
  }();
  const std::string path = folder + "lock.xml";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  std::vector<std::u16string> list;
  sarn::CLockInfo::GetLockList(sarn::utf8_to_unicode(folder), list);
  return 0;
}
