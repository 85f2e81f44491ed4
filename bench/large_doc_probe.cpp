// Opens and saves large documents once, for measuring the whole process from the
// outside (/usr/bin/time -v: wall time and peak resident size), on all cores or
// under taskset. Not a Google benchmark: each run does one thing and ends.
//
//   large_doc_probe make-psd FILE.psd [SIDE]  write a flat SIDE x SIDE RGB + alpha PSD
//                                       (30000 unless given), PackBits, every byte
//                                       zero (57 MB at 30000)
//   large_doc_probe psd FILE.psd        open a PSD as layers, as File > Open does
//   large_doc_probe make-page FILE.vyp  write a 30-layer A4 600 dpi page with strokes
//   large_doc_probe open FILE.vyp       open a document
//   large_doc_probe open-save IN OUT    open a document, then save it elsewhere
//
// Each prints the seconds its own step took, so set-up is not counted in them.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "engine/imageio/psd_reader.h"

namespace {

using namespace sarn;
using Clock = std::chrono::steady_clock;

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;
constexpr int kPageLayers = 30;

std::u16string U16(const char* s) { return std::filesystem::path(s).u16string(); }

// Resident and peak resident size now, in MB, from /proc/self/status.
void PrintMemory(const char* when) {
  std::ifstream in("/proc/self/status");
  std::string line;
  long rss = 0, hwm = 0;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) rss = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) hwm = std::atol(line.c_str() + 6);
  }
  std::printf("%s: resident %ld MB, peak %ld MB\n", when, rss / 1024, hwm / 1024);
}

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A round pen dragged along a line: a few long strokes per layer, each layer's set
// turned a little, so the ink covers a small part of the page as drawings do.
void Stroke(CMangaLayer* layer, double x0, double y0, double x1, double y1, int radius, TBpp32 ink) {
  const double len = std::hypot(x1 - x0, y1 - y0);
  const int steps = static_cast<int>(len / 2) + 1;
  for (int s = 0; s <= steps; ++s) {
    const int cx = static_cast<int>(x0 + (x1 - x0) * s / steps);
    const int cy = static_cast<int>(y0 + (y1 - y0) * s / steps);
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (dx * dx + dy * dy <= radius * radius) layer->img32.PixelSet(cx + dx, cy + dy, ink);
  }
}

int MakePage(const char* out) {
  CMangaSystem system;
  CMangaEngine e(nullptr, &system);
  if (!e.Initialize(kPageW, kPageH)) return 2;
  int at = 0;
  for (int i = 0; i < kPageLayers; ++i) {
    CMangaLayer* l = e.AddLayer32(&at, false, false);
    if (!l) return 2;
    const double a = 0.2 * i;
    for (int k = 0; k < 6; ++k) {
      const double cx = kPageW / 2.0 + std::cos(a + k) * kPageW / 3;
      const double cy = kPageH / 2.0 + std::sin(a + k) * kPageH / 3;
      Stroke(l, cx, cy, kPageW - cx, kPageH - cy, 3 + (i + k) % 5,
             TBpp32(uint8_t(20 * k), uint8_t(8 * i), 40, 255));
    }
    l->OnUpdate();
  }
  const auto t = Clock::now();
  if (!SaveVYPProject(&e, U16(out), true, nullptr)) return 1;
  std::printf("save %.3f s\n", Since(t));
  return 0;
}

int Open(const char* in, const char* out) {
  CMangaSystem system;
  CMangaEngine e(nullptr, &system);
  CYRVOpenInfo info;
  auto t = Clock::now();
  if (!OpenVYPProject(&e, U16(in), nullptr, &info, nullptr)) return 1;
  std::printf("open %.3f s, %d layers\n", Since(t), e.layers.Count());
  PrintMemory("after open");
  if (!out) return 0;
  t = Clock::now();
  if (!SaveVYPProject(&e, U16(out), true, nullptr)) return 1;
  std::printf("save %.3f s\n", Since(t));
  return 0;
}

void PutBE(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

int MakePsd(const char* out, uint32_t kSide) {
  constexpr uint32_t kChannels = 4;
  // One row of zeros in PackBits: runs of 128, then the rest.
  std::vector<char> row;
  for (uint32_t left = kSide; left > 0;) {
    const uint32_t n = left < 128 ? left : 128;
    row.push_back(static_cast<char>(257 - n));
    row.push_back(0);
    left -= n;
  }
  std::ofstream f(out, std::ios::binary);
  f.write("8BPS", 4);
  PutBE(f, 1, 2);
  for (int i = 0; i < 6; ++i) f.put(0);
  PutBE(f, kChannels, 2);
  PutBE(f, kSide, 4);
  PutBE(f, kSide, 4);
  PutBE(f, 8, 2);
  PutBE(f, 3, 2);      // RGB
  PutBE(f, 0, 4);      // colour mode data
  PutBE(f, 0, 4);      // resources
  PutBE(f, 0, 4);      // layers: none, the merged image only
  PutBE(f, 1, 2);      // PackBits
  for (uint32_t i = 0; i < kChannels * kSide; ++i) PutBE(f, static_cast<uint32_t>(row.size()), 2);
  for (uint32_t i = 0; i < kChannels * kSide; ++i) f.write(row.data(), static_cast<std::streamsize>(row.size()));
  return f.good() ? 0 : 1;
}

int Psd(const char* in) {
  CMangaSystem system;
  CMangaEngine e(nullptr, &system);
  TPSDOpenInfo info;
  const auto t = Clock::now();
  const bool ok = OpenPSD(U16(in), &e, true, false, nullptr, &info);
  std::printf("psd %s %.3f s, %d layers%s\n", ok ? "opened" : "failed", Since(t), e.layers.Count(),
              info.layersUnread ? " (merged image only)" : "");
  PrintMemory("after open");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make-psd" && (argc == 3 || argc == 4))
    return MakePsd(argv[2], argc == 4 ? static_cast<uint32_t>(std::atoi(argv[3])) : 30000);
  if (mode == "psd" && argc == 3) return Psd(argv[2]);
  if (mode == "make-page" && argc == 3) return MakePage(argv[2]);
  if (mode == "open" && argc == 3) return Open(argv[2], nullptr);
  if (mode == "open-save" && argc == 4) return Open(argv[2], argv[3]);
  std::fprintf(stderr, "usage: %s make-psd FILE | psd FILE | make-page FILE | open FILE | open-save IN OUT\n", argv[0]);
  return 2;
}
