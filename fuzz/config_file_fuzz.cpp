// Feeds arbitrary bytes to the settings-file reader and the recent-file list that
// reads from it. The reader takes a path, so the input goes through a file.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/util/code_page.h"
#include "engine/util/config_file.h"
#include "engine/util/mru.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A file in memory where the system has one: the fuzzer writes one per input.
  static const std::string path = [] {
    char shm[] = "/dev/shm/config_file_fuzz_XXXXXX";
    char tmp[] = "/tmp/config_file_fuzz_XXXXXX";
    int fd = mkstemp(shm);
    char* name = shm;
    if (fd < 0) {
      fd = mkstemp(tmp);
      name = tmp;
    }
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  sarn::CConfigFile config;
  sarn::ConfigSetNum(config, "Config", "Kept", 1);
  config.Open(sarn::utf8_to_unicode(path));
  sarn::CMRU mru;
  mru.Initialize(&config, 16, "Config", "MRUFiles");
  mru.Open();
  mru.Add(u"/a");
  mru.Save();
  return 0;
}
