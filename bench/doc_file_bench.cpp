// Saving and opening an A4 page at 600 dpi (4961 x 7016) as a single-file document
// with 1, 10 and 30 layers, beside libpng writing and reading the same layers as one
// PNG file each (default compression), in the same run. The layers, bottom up: line
// art (1-bit pen strokes), tones (8-bit flat and gradient panels over about a
// quarter of the page), one colour layer (32-bit, painted discs over 30 % of the
// page), then line art and tones by turns. Layers of a kind are the same picture
// shifted down by a different number of rows, so libpng is handed rows of one flat
// copy per kind without any conversion of ours.
//
// Also measured: the refresh of the first layer after loading (its mip levels and
// thumbnails), reading only the thumbnail of the saved file (which must not grow
// with the document), the file sizes, and the peak memory a save and an open add to
// the process (VmHWM after resetting it through /proc/self/clear_refs). Times are
// wall-clock: tiles are packed and unpacked on the worker pool. Each side's opening
// is timed after one untimed run of it. A table at the end gives libpng's time
// divided by ours.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "engine/files/yrv_thumb.h"
#include "engine/raster/image_tile.h"
#include "engine/util/code_page.h"
#include "platform/random.h"

namespace {

using namespace sarn;

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;

enum TKind { kLineArt, kTone, kColour };

TKind KindOf(int layer) {
  if (layer == 0) return kLineArt;
  if (layer == 1) return kTone;
  if (layer == 2) return kColour;
  return layer % 2 ? kLineArt : kTone;
}

int Shift(int layer) { return (layer * 977) % kPageH; }

struct TFlat {
  std::vector<uint8_t> bytes;
  int rowBytes = 0;
  const uint8_t* Row(int y, int layer) const {
    return &bytes[size_t((y + Shift(layer)) % kPageH) * size_t(rowBytes)];
  }
};

void Disc(TFlat& f, int channels, int cx, int cy, int radius, const uint8_t* v) {
  for (int y = std::max(0, cy - radius); y < std::min(kPageH, cy + radius); ++y) {
    for (int x = std::max(0, cx - radius); x < std::min(kPageW, cx + radius); ++x) {
      const double d = std::sqrt(double(x - cx) * (x - cx) + double(y - cy) * (y - cy));
      if (d >= radius) continue;
      const double k = std::min(1.0, (radius - d) / 12.0);
      uint8_t* p = &f.bytes[size_t(y) * f.rowBytes + size_t(x) * channels];
      for (int c = 0; c < channels; ++c) p[c] = static_cast<uint8_t>(p[c] + (v[c] - p[c]) * k);
    }
  }
}

const TFlat& LineArt() {
  static TFlat f;
  static const bool built = [] {
    f.rowBytes = (kPageW + 7) / 8;
    f.bytes.assign(size_t(f.rowBytes) * kPageH, 0);
    SRand(9);
    for (int i = 0; i < 4000; ++i) {
      double x = Rand() % kPageW, y = Rand() % kPageH;
      double a = (Rand() % 628) / 100.0;
      const int length = 50 + Rand() % 600;
      const int width = 1 + Rand() % 3;
      const double bend = ((Rand() % 200) - 100) / 20000.0;
      for (int t = 0; t < length; ++t) {
        for (int w = 0; w < width; ++w) {
          const int px = int(x) + w, py = int(y);
          if (px >= 0 && px < kPageW && py >= 0 && py < kPageH)
            f.bytes[size_t(py) * f.rowBytes + px / 8] |= uint8_t(1u << (px & 7));
        }
        x += std::cos(a);
        y += std::sin(a);
        a += bend;
      }
    }
    return true;
  }();
  (void)built;
  return f;
}

const TFlat& Tone() {
  static TFlat f;
  static const bool built = [] {
    f.rowBytes = kPageW;
    f.bytes.assign(size_t(f.rowBytes) * kPageH, 0);
    // Two of eight panels in flat tone and one in a gradient.
    const int panelW = kPageW / 2, panelH = kPageH / 4;
    const int panels[3][2] = {{0, 0}, {1, 1}, {0, 3}};
    for (int p = 0; p < 3; ++p) {
      for (int y = panels[p][1] * panelH + 40; y < (panels[p][1] + 1) * panelH - 40; ++y) {
        uint8_t* row = &f.bytes[size_t(y) * f.rowBytes];
        for (int x = panels[p][0] * panelW + 40; x < (panels[p][0] + 1) * panelW - 40; ++x) {
          row[x] = p == 2 ? static_cast<uint8_t>(20 + x * 200 / kPageW) : static_cast<uint8_t>(60 + p * 60);
        }
      }
    }
    return true;
  }();
  (void)built;
  return f;
}

const TFlat& Colour() {
  static TFlat f;
  static const bool built = [] {
    f.rowBytes = kPageW * 4;
    f.bytes.assign(size_t(f.rowBytes) * kPageH, 0);
    SRand(7);
    // Discs until 30 % of the pixels are painted.
    const int64_t goal = int64_t(kPageW) * kPageH * 3 / 10;
    int64_t painted = 0;
    while (painted < goal) {
      const uint8_t v[4] = {static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
                            static_cast<uint8_t>(Rand()), 255};
      const int r = 60 + Rand() % 300;
      Disc(f, 4, Rand() % kPageW, Rand() % kPageH, r, v);
      painted = 0;
      for (size_t i = 3; i < f.bytes.size(); i += 4 * 64) painted += f.bytes[i] != 0;
      painted *= 64;
    }
    return true;
  }();
  (void)built;
  return f;
}

const TFlat& Flat(TKind kind) { return kind == kLineArt ? LineArt() : kind == kTone ? Tone() : Colour(); }

template <class TTile>
void Fill(TTile& tiles, const TFlat& flat, int layer) {
  auto* buffer = reinterpret_cast<uint8_t*>(tiles.SharedBuffer());
  const size_t bufferBytes = size_t(tiles.Cols()) * TTile::kRowBytes;
  for (int y = 0; y < kPageH; ++y) {
    std::memset(buffer, 0, bufferBytes);
    std::memcpy(buffer, flat.Row(y, layer), size_t(flat.rowBytes));
    tiles.CachePop(buffer, 0, y, kPageW);
  }
  tiles.Optimize();
}

CMangaSystem& System() {
  static CMangaSystem system;
  return system;
}

std::unique_ptr<CMangaEngine> MakeDocument(int layers) {
  auto e = std::make_unique<CMangaEngine>(nullptr, &System());
  e->Initialize(kPageW, kPageH);
  int at = 0;
  for (int i = 0; i < layers; ++i) {
    const TKind kind = KindOf(i);
    CMangaLayer* l = kind == kLineArt ? e->AddLayer1(&at, false)
                     : kind == kTone  ? e->AddLayer8(&at, false)
                                      : e->AddLayer32(&at, false, false);
    if (kind == kLineArt) Fill(l->img1, Flat(kind), i);
    if (kind == kTone) Fill(l->img8, Flat(kind), i);
    if (kind == kColour) Fill(l->img32, Flat(kind), i);
    l->OnUpdate();
  }
  return e;
}

std::string Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tavrik_doc_bench_XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp") + "/";
  }();
  return folder;
}

std::string DocPath(int layers) { return Folder() + "doc" + std::to_string(layers) + ".vyp"; }
std::string PngPath(int layers, int i) {
  return Folder() + "png" + std::to_string(layers) + "_" + std::to_string(i) + ".png";
}

// ---- memory

int64_t StatusKiB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::strlen(key));
  }
  return 0;
}

// Resets the peak to the current resident size and returns that size, after handing
// freed memory back, so that what the next operation takes shows in the peak.
int64_t ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusKiB("VmRSS:");
}

std::map<std::string, double> g_extra;  // figures for the table

// ---- our side

void Save(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  auto doc = MakeDocument(layers);
  const std::u16string path = utf8_to_unicode(DocPath(layers));
  for (auto _ : state) {
    if (!SaveVYPProject(doc.get(), path, true, nullptr)) state.SkipWithError("save failed");
  }
  const int64_t base = ResetPeak();
  SaveVYPProject(doc.get(), path, true, nullptr);
  const double peakMB = double(StatusKiB("VmHWM:") - base) / 1024.0;
  std::ifstream in(DocPath(layers), std::ios::binary | std::ios::ate);
  const double fileMB = double(in.tellg()) / 1e6;
  state.counters["file_MB"] = fileMB;
  state.counters["peak_extra_MB"] = peakMB;
  g_extra["file/" + std::to_string(layers)] = fileMB;
  g_extra["savepeak/" + std::to_string(layers)] = peakMB;
}

void EnsureFiles(int layers);

void Open(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  EnsureFiles(layers);
  const std::u16string path = utf8_to_unicode(DocPath(layers));
  // One open untimed, as one read on the PNG side: the first in the process pays for
  // touching fresh memory, which is the process's cost and not the reader's.
  {
    auto doc = std::make_unique<CMangaEngine>(nullptr, &System());
    OpenVYPProject(doc.get(), path, nullptr, nullptr, nullptr);
  }
  for (auto _ : state) {
    auto doc = std::make_unique<CMangaEngine>(nullptr, &System());
    if (!OpenVYPProject(doc.get(), path, nullptr, nullptr, nullptr) || doc->layers.Count() != layers) {
      state.SkipWithError("open failed (run the save first)");
    }
  }
  const int64_t base = ResetPeak();
  {
    auto doc = std::make_unique<CMangaEngine>(nullptr, &System());
    OpenVYPProject(doc.get(), path, nullptr, nullptr, nullptr);
  }
  const double peakMB = double(StatusKiB("VmHWM:") - base) / 1024.0;
  state.counters["peak_extra_MB"] = peakMB;
  g_extra["openpeak/" + std::to_string(layers)] = peakMB;
}

// The refresh of the first layer after loading (mip levels and thumbnails), the
// stage of an open that follows the file reading.
void Refresh(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  EnsureFiles(layers);
  auto doc = std::make_unique<CMangaEngine>(nullptr, &System());
  if (!OpenVYPProject(doc.get(), utf8_to_unicode(DocPath(layers)), nullptr, nullptr, nullptr)) {
    state.SkipWithError("open failed (run the save first)");
    return;
  }
  CMangaLayer* layer = doc->layers.At(0);
  for (auto _ : state) layer->OnUpdate();
}

void Thumb(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  EnsureFiles(layers);
  const std::u16string path = utf8_to_unicode(DocPath(layers));
  for (auto _ : state) {
    CImage32 thumb;
    int w = 0, h = 0;
    if (!OpenVYPThumb(&thumb, path, &w, &h) || w != kPageW) state.SkipWithError("thumbnail failed");
  }
}

// ---- libpng, one file per layer

bool PngWrite(const std::string& path, TKind kind, int layer) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  const int depth = kind == kLineArt ? 1 : 8;
  const int type = kind == kColour ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_GRAY;
  png_set_IHDR(png, info, kPageW, kPageH, depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (kind == kColour) png_set_bgr(png);
  if (kind == kLineArt) png_set_packswap(png);
  png_write_info(png, info);
  const TFlat& flat = Flat(kind);
  for (int y = 0; y < kPageH; ++y) png_write_row(png, flat.Row(y, layer));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  const bool ok = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
  return std::fclose(out) == 0 && ok;
}

bool PngRead(const std::string& path, TKind kind, std::vector<uint8_t>* pixels) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return false;
  }
  png_init_io(png, in);
  png_read_info(png, info);
  if (kind == kColour) png_set_bgr(png);
  if (kind == kLineArt) png_set_packswap(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  pixels->resize(rowBytes * kPageH);
  for (int y = 0; y < kPageH; ++y) png_read_row(png, pixels->data() + rowBytes * y, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(in);
  return true;
}

// The files the reading benchmarks read, written untimed when the writing ones have
// not run first (a filter, or the order shuffled on a shared machine).
void EnsureFiles(int layers) {
  if (!std::filesystem::exists(DocPath(layers))) {
    auto doc = MakeDocument(layers);
    SaveVYPProject(doc.get(), utf8_to_unicode(DocPath(layers)), true, nullptr);
  }
  for (int i = 0; i < layers; ++i) {
    if (!std::filesystem::exists(PngPath(layers, i))) PngWrite(PngPath(layers, i), KindOf(i), i);
  }
}

void PngSave(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  for (int i = 0; i < layers; ++i) Flat(KindOf(i));
  for (auto _ : state) {
    for (int i = 0; i < layers; ++i) {
      if (!PngWrite(PngPath(layers, i), KindOf(i), i)) state.SkipWithError("png write failed");
    }
  }
  double bytes = 0;
  for (int i = 0; i < layers; ++i)
    bytes += double(std::ifstream(PngPath(layers, i), std::ios::binary | std::ios::ate).tellg());
  state.counters["file_MB"] = bytes / 1e6;
  g_extra["pngfile/" + std::to_string(layers)] = bytes / 1e6;
}

void PngOpen(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  EnsureFiles(layers);
  // Every layer's pixels held at once, as an open document holds them.
  auto readAll = [&] {
    std::vector<std::vector<uint8_t>> pixels(static_cast<size_t>(layers));
    for (int i = 0; i < layers; ++i) {
      if (!PngRead(PngPath(layers, i), KindOf(i), &pixels[size_t(i)])) return false;
    }
    return true;
  };
  readAll();  // untimed, as on our side
  for (auto _ : state) {
    if (!readAll()) state.SkipWithError("png read failed");
  }
}

class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      // The best repetition of each side: the one least disturbed by other work.
      const double t = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      auto [it, added] = seconds.emplace(r.run_name.function_name + "/" + r.run_name.args, t);
      if (!added && t < it->second) it->second = t;
    }
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  const int counts[] = {1, 10, 30};
  for (int n : counts) {
    // Each document is saved before it is opened and its thumbnail read.
    benchmark::RegisterBenchmark("DocFile/save", Save)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(n == 30 ? 2 : 4)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("DocFile/png_save", PngSave)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(n == 30 ? 1 : 2)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("DocFile/open", Open)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(n == 30 ? 2 : 4)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("DocFile/refresh", Refresh)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(n == 30 ? 2 : 4);
    benchmark::RegisterBenchmark("DocFile/png_open", PngOpen)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(n == 30 ? 1 : 2)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("DocFile/thumb", Thumb)
        ->Arg(n)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->MinTime(0.5);
  }
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-8s %9s %9s %7s %9s %9s %7s %9s %9s %9s %10s %10s\n", "layers", "save ms", "png ms",
              "ratio", "open ms", "png ms", "ratio", "thumb us", "file MB", "png MB", "save +MB", "open +MB");
  for (int n : counts) {
    std::string a = std::to_string(n);
    a.insert(a.begin(), '/');
    auto get = [&](const std::string& k) {
      auto it = reporter.seconds.find("DocFile/" + k + a);
      return it == reporter.seconds.end() ? 0.0 : it->second;
    };
    const double save = get("save"), pngSave = get("png_save"), open = get("open"), pngOpen = get("png_open"),
                 thumb = get("thumb");
    std::printf("%-8d %9.0f %9.0f %6.2fx %9.0f %9.0f %6.2fx %9.0f %9.2f %9.2f %10.0f %10.0f\n", n, save * 1e3,
                pngSave * 1e3, save > 0 ? pngSave / save : 0.0, open * 1e3, pngOpen * 1e3,
                open > 0 ? pngOpen / open : 0.0, thumb * 1e6, g_extra["file" + a], g_extra["pngfile" + a],
                g_extra["savepeak" + a], g_extra["openpeak" + a]);
  }
  std::string cleanup = "rm -rf '" + Folder() + "'";
  std::system(cleanup.c_str());
  return 0;
}
