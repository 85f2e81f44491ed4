// Feeds arbitrary text to the brush-script host as a script file: the parameter
// queries, the check the brush palette makes, and a short stroke with the pen-up
// callback, on a 32-bit layer for inputs of even length and on an 8-bit one for
// odd (a byte more or less at the end is all it takes the fuzzer to try the
// other). The instruction, time and memory limits are set low, so a script that
// loops or hoards ends quickly with an error.

#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/brush/brush_info.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/brush_stroke.h"
#include "engine/brush/manga_brush.h"
#include "engine/raster/image_tile.h"
#include "engine/util/code_page.h"

namespace {

void Stroke(sarn::CBrushInfo& brush, int depth) {
  using namespace sarn;
  constexpr int kSize = 48;
  CImageTile32 img32, copy32, paint, blur32;
  CImageTile8 img8, copy8, blur8, density, inner;
  for (CImageTile32* t : {&img32, &copy32, &paint, &blur32}) t->Resize(kSize, kSize);
  for (CImageTile8* t : {&img8, &copy8, &blur8, &density, &inner}) t->Resize(kSize, kSize);
  CMangaBrush engine;
  engine.SetType(kBrushProgram);
  engine.SetProgCanvas(kSize, kSize, 72, 0.0);
  engine.baseX = 20.0;
  engine.baseY = 20.0;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  stroke.keepSamePos = true;
  CMangaBrushUpdateInfo info;
  info.width = brush.width;
  for (int i = 0; i < 6; ++i) {
    TStrokePoint p;
    p.x = 6.0 + 7.0 * i;
    p.y = 24.0 + (i % 2 ? 5.0 : -5.0);
    p.pressure = 0.5 + 0.1 * i;
    if (!stroke.Add(p, 1.0, true)) continue;
    if (depth == 32) {
      engine.Set32(&stroke, &img32, &copy32, &density, &inner, &paint, nullptr, &blur32);
    } else {
      engine.Set8(&stroke, &img8, &copy8, &density, &inner, nullptr, &blur8);
    }
    NRECT r;
    engine.Update(&stroke, &r, &info, true);
  }
  engine.LastProgram(&stroke, 41.0, 24.0, 0.0);
}

// Where each input is written for the host to read. An anonymous memory file, reached
// through /proc, leaves nothing behind however the run ends (a crash or a timeout
// skips every clean-up); where there is none, a temporary file removed at exit.
class CScriptFile {
 public:
  CScriptFile() {
    fd_ = memfd_create("brush_script_fuzz", 0);
    if (fd_ >= 0) {
      path_ = "/proc/self/fd/" + std::to_string(fd_);
      return;
    }
    char shm[] = "/dev/shm/brush_script_fuzz_XXXXXX";
    char tmp[] = "/tmp/brush_script_fuzz_XXXXXX";
    int fd = mkstemp(shm);
    char* name = shm;
    if (fd < 0) {
      fd = mkstemp(tmp);
      name = tmp;
    }
    if (fd < 0) return;
    close(fd);
    path_ = name;
    unlinkAtExit_ = true;
  }
  ~CScriptFile() {
    if (fd_ >= 0) close(fd_);
    if (unlinkAtExit_) unlink(path_.c_str());
  }
  CScriptFile(const CScriptFile&) = delete;
  CScriptFile& operator=(const CScriptFile&) = delete;

  // Replaces the content; false when it could not be written.
  bool Write(const uint8_t* data, size_t size) const {
    if (path_.empty()) return false;
    if (fd_ >= 0) {
      if (ftruncate(fd_, 0) != 0) return false;
      size_t done = 0;
      while (done < size) {
        const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
      }
      return true;
    }
    FILE* f = std::fopen(path_.c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
  }
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
  bool unlinkAtExit_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static object, so that its destructor runs when the fuzzer exits.
  static const CScriptFile file;
  if (size > 65536) return 0;
  if (!file.Write(data, size)) return 0;
  const std::string& path = file.Path();

  sarn::CBrushScript::instructionLimit = 200000;
  sarn::CBrushScript::timeLimitMs = 1000;
  sarn::CBrushScript::memoryLimit = size_t(4) << 20;
  sarn::CBrushInfo brush;
  brush.SetProgram();
  brush.scriptFile = sarn::utf8_to_unicode(path);
  sarn::CBrushScript::SetParam(&brush, true);
  brush.width = 12.0;
  sarn::CBrushStroke stroke;
  stroke.SetInfo(&brush);
  sarn::CMangaBrush check;
  check.CheckProgram(&stroke);
  Stroke(brush, (size & 1) ? 8 : 32);
  return 0;
}
