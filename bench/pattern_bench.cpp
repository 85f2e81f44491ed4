// The pattern palette: listing a folder of 300 patterns whose thumbnail and sample
// caches exist (the listing reads the 600 small PNG files and makes the list
// pictures) beside libpng decoding the same 600 files, and making a 2048 x 2048 PNG
// the current pattern (decode, tiled image, seven wrap-around mipmap levels) beside
// libvips loading the file and halving it seven times. The table after the runs
// gives runs per second and the ratio (goals: listing at most 1.2 times libpng's
// time, so a ratio of 0.83 or better; the current pattern 0.8 or better).

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/best_rate_reporter.h"
#include "engine/imageio/png_encoder.h"
#include "engine/palettes/current_texture.h"
#include "engine/palettes/texture_folders.h"
#include "engine/util/code_page.h"

#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace {

using namespace sarn;

// ListOurs requires the listing to return exactly this many entries, and ListPeer decodes two
// cached files per pattern, so each peer run makes 600 libpng decodes.
constexpr int kPatterns = 300;
constexpr int kBigSide = 2048;

// Created once per process. The process id in the name keeps simultaneous runs apart, and the
// thumb and loop folders under tones exist before any pattern is written or listed.
std::string Folder() {
  static const std::string folder = [] {
    std::string f = std::filesystem::temp_directory_path().string() + "/pattern_bench_" + std::to_string(getpid());
    std::filesystem::create_directories(f + "/tones/thumb");
    std::filesystem::create_directories(f + "/tones/loop");
    return f;
  }();
  return folder;
}

// Draws a dot screen. In each period x period cell, a pixel whose offset from the cell middle has
// dx*dx + dy*dy below period*period/8 gets 0xFF000000, and the rest stay zero. With period 8 the
// offsets run -4..3 and the bound is 8, so dx = 2, dy = 2 (sum 8) stays zero.
CImage32 Screentone(int w, int h, int period) {
  CImage32 img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int dx = x % period - period / 2;
      const int dy = y % period - period / 2;
      img.PixelSetNC(x, y, dx * dx + dy * dy < period * period / 8 ? TBpp32(0xFF000000u) : TBpp32(0x00000000u));
    }
  return img;
}

// Encodes into memory and writes the bytes in one call. If the file cannot be opened, nothing is
// written and no error is returned, so the failure only shows later, when listing or decoding.
void WritePng(const std::string& path, const CImage32& img) {
  std::vector<uint8_t> bytes;
  EncodePng32(img, true, 0, &bytes);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// 300 patterns with their caches made by one listing.
const std::string& PatternFolder() {
  static const std::string folder = [] {
    const std::string f = Folder() + "/tones/";
    // Sizes and periods cycle so the files differ: widths 64..95, heights 64..80, periods 4..12.
    // Pattern 40, for example, is 72 x 70 with period 8.
    for (int i = 0; i < kPatterns; ++i)
      WritePng(f + "tone" + std::to_string(i) + ".png", Screentone(64 + i % 32, 64 + i % 17, 4 + i % 9));
    // This is the one untimed listing, and it writes the thumbnail and sample caches that the
    // timed listings and ListPeer's decodes then find; its result is dropped.
    ListUpTexture(utf8_to_unicode(f));
    return f;
  }();
  return folder;
}

// Written on first use only, so a run filtered to the listing cases never encodes the 2048 x 2048
// file.
const std::string& BigPattern() {
  static const std::string path = [] {
    const std::string p = Folder() + "/big.png";
    WritePng(p, Screentone(kBigSide, kBigSide, 12));
    return p;
  }();
  return path;
}

void ListOurs(benchmark::State& state) {
  const std::u16string folder = utf8_to_unicode(PatternFolder());
  for (auto _ : state) {
    std::vector<CTextureInfo> list = ListUpTexture(folder);
    if (list.size() != kPatterns) state.SkipWithError("listing failed");
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

bool DecodeWithLibpng(const std::string& path, std::vector<uint8_t>* pixels) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // On any libpng error during the read, control comes back here, and the structs are freed and
  // the file closed before reporting failure.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  // These transforms, set before png_read_update_info, put colour in B, G, R order and expand
  // palette and low bit-depth data to 8 bits per sample. They also add a 0xFF filler after the
  // samples where the file has no alpha.
  png_set_bgr(png);
  png_set_expand(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  // resize keeps the vector's capacity, so across the 600 calls memory is allocated again only
  // when a larger file comes along.
  pixels->resize(static_cast<size_t>(w) * h * 4);
  for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, pixels->data() + static_cast<size_t>(y) * w * 4, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

// The paths follow the cache layout the first listing left, thumb/ and loop/ files named
// tone<i>_png.png, and are built outside the timed loop. pixels holds only the last file decoded.
void ListPeer(benchmark::State& state) {
  const std::string folder = PatternFolder();
  std::vector<std::string> files;
  for (int i = 0; i < kPatterns; ++i) {
    files.push_back(folder + "thumb/tone" + std::to_string(i) + "_png.png");
    files.push_back(folder + "loop/tone" + std::to_string(i) + "_png.png");
  }
  std::vector<uint8_t> pixels;
  for (auto _ : state) {
    for (const std::string& f : files)
      if (!DecodeWithLibpng(f, &pixels)) state.SkipWithError("libpng failed");
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void CurrentOurs(benchmark::State& state) {
  const std::u16string path = utf8_to_unicode(BigPattern());
  for (auto _ : state) {
    // A fresh CCurrentTexture each iteration, so the decode and every mip level are redone; a
    // falsy Level(7) counts as a failed load.
    CCurrentTexture t;
    if (!t.Load(path) || !t.mip32.Level(7)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(t.mip32.Level(7));
  }
  state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

#ifdef TAVRIK_HAVE_VIPS
void CurrentPeer(benchmark::State& state) {
  if (VIPS_INIT("pattern_bench")) {
    state.SkipWithError("vips could not start");
    return;
  }
  // Turns off libvips' operation cache, so repeated loads and shrinks are computed again rather
  // than returned from the cache.
  vips_cache_set_max(0);
  const std::string path = BigPattern();
  for (auto _ : state) {
    VipsImage* in = vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_RANDOM, nullptr);
    if (!in) {
      state.SkipWithError("vips load failed");
      break;
    }
    // Every level made and kept, as the mipmap chain keeps them.
    VipsImage* level = in;
    std::vector<VipsImage*> levels;
    for (int k = 0; k < 7; ++k) {
      VipsImage* out = nullptr;
      if (vips_shrink(level, &out, 2.0, 2.0, nullptr)) break;
      // vips_image_copy_memory makes the lazy shrink run now and holds its pixels, so each level
      // costs its full work and the next halving starts from computed pixels; 2048 reaches 16
      // after seven halvings.
      VipsImage* mem = vips_image_copy_memory(out);
      g_object_unref(out);
      levels.push_back(mem);
      level = mem;
    }
    benchmark::DoNotOptimize(levels.data());
    for (VipsImage* l : levels) g_object_unref(l);
    g_object_unref(in);
  }
  state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
#endif

void Register() {
  benchmark::RegisterBenchmark("Ours/list300", ListOurs)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Peer/list300", ListPeer)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Ours/current2048", CurrentOurs)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);
#ifdef TAVRIK_HAVE_VIPS
  benchmark::RegisterBenchmark("Peer/current2048", CurrentPeer)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Register();
  {
    CBestRateReporter reporter("runs/s", "Ours", "Peer", "case", "ours runs/s", "peer runs/s");
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code form does not throw, and a failure is ignored. Folder() here creates the folder
  // first if no benchmark ran.
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
