// Writing and reading the tiles of an A4 page at 600 dpi (4961 x 7016) as tile
// blobs (zlib tiles, as saves write them), beside libpng writing and reading the
// same pixels as one PNG at its default compression, in the same run:
//   32bpp  a fully painted colour page: gradients, flat and soft discs, grain;
//   8bpp   a tone layer: flat grey panels, a gradient panel, discs;
//   1bpp   line art: a few thousand strokes on an empty layer.
// The tile blob is built from and into the tiled image itself; libpng gets a flat
// copy of the pixels made beforehand, in the same byte order (png_set_bgr,
// png_set_packswap), so it does no conversion work of ours, and reads into a new
// buffer each time as the tiles are read into a new image. After the runs a table
// gives the time of each and libpng's time divided by ours. Times are wall-clock:
// the tiles are compressed and unpacked on the worker pool.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/tile_blob.h"
#include "engine/raster/image_tile.h"
#include "platform/random.h"

namespace {

using namespace sarn;

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;

// One page: the flat pixels in the tile image's own layout (rows of rowBytes) and
// the same pixels as a tiled image.
template <class TTile>
struct TPage {
  std::vector<uint8_t> flat;
  int rowBytes = 0;
  TTile tiles;
};

int RowBytes(int bpp) { return bpp == 1 ? (kPageW + 7) / 8 : kPageW * (bpp / 8); }

// A disc of value v (one byte per channel) with a soft rim, into a flat image of
// channels bytes per pixel.
void Disc(std::vector<uint8_t>& flat, int channels, int cx, int cy, int radius, const uint8_t* v) {
  const int rowBytes = kPageW * channels;
  for (int y = std::max(0, cy - radius); y < std::min(kPageH, cy + radius); ++y) {
    for (int x = std::max(0, cx - radius); x < std::min(kPageW, cx + radius); ++x) {
      const double d = std::sqrt(double(x - cx) * (x - cx) + double(y - cy) * (y - cy));
      if (d >= radius) continue;
      const double k = std::min(1.0, (radius - d) / 12.0);  // 12-pixel soft rim
      uint8_t* p = &flat[size_t(y) * rowBytes + size_t(x) * channels];
      for (int c = 0; c < channels; ++c) p[c] = static_cast<uint8_t>(p[c] + (v[c] - p[c]) * k);
    }
  }
}

template <class TTile>
void FillTiles(TPage<TTile>& page) {
  page.tiles.Resize(kPageW, kPageH);
  auto* buffer = reinterpret_cast<uint8_t*>(page.tiles.SharedBuffer());
  const size_t bufferBytes = size_t(page.tiles.Cols()) * TTile::kRowBytes;
  for (int y = 0; y < kPageH; ++y) {
    std::memset(buffer, 0, bufferBytes);
    std::memcpy(buffer, &page.flat[size_t(y) * page.rowBytes], size_t(page.rowBytes));
    page.tiles.CachePop(buffer, 0, y, kPageW);
  }
}

TPage<CImageTile32>& Page32() {
  static TPage<CImageTile32> p;
  static const bool built = [] {
    p.rowBytes = RowBytes(32);
    p.flat.resize(size_t(p.rowBytes) * kPageH);
    for (int y = 0; y < kPageH; ++y) {
      uint8_t* row = &p.flat[size_t(y) * p.rowBytes];
      for (int x = 0; x < kPageW; ++x) {
        row[x * 4 + 0] = static_cast<uint8_t>(40 + x * 160 / kPageW);
        row[x * 4 + 1] = static_cast<uint8_t>(60 + y * 150 / kPageH);
        row[x * 4 + 2] = static_cast<uint8_t>(200 - (x + y) * 120 / (kPageW + kPageH));
        row[x * 4 + 3] = 255;
      }
    }
    SRand(7);
    for (int i = 0; i < 400; ++i) {
      const uint8_t v[4] = {static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
                            255};
      Disc(p.flat, 4, Rand() % kPageW, Rand() % kPageH, 30 + Rand() % 300, v);
    }
    // Grain of a textured brush: one channel step in a quarter of the pixels.
    uint32_t s = 1;
    for (size_t i = 0; i < p.flat.size(); i += 4) {
      s = s * 22695477u + 1u;
      if ((s >> 28) < 4) p.flat[i + ((s >> 20) % 3)] ^= 1;
    }
    FillTiles(p);
    return true;
  }();
  (void)built;
  return p;
}

TPage<CImageTile8>& Page8() {
  static TPage<CImageTile8> p;
  static const bool built = [] {
    p.rowBytes = RowBytes(8);
    p.flat.assign(size_t(p.rowBytes) * kPageH, 0);
    // Panels of flat tone, one with a gradient; gutters stay empty.
    const int panelH = kPageH / 4;
    for (int y = 0; y < kPageH; ++y) {
      const int panel = y / panelH;
      if (y % panelH < 60) continue;
      uint8_t* row = &p.flat[size_t(y) * p.rowBytes];
      for (int x = 150; x < kPageW - 150; ++x) {
        row[x] = panel == 2 ? static_cast<uint8_t>(20 + x * 200 / kPageW) : static_cast<uint8_t>(40 + panel * 50);
      }
    }
    SRand(8);
    for (int i = 0; i < 150; ++i) {
      const uint8_t v = static_cast<uint8_t>(Rand());
      Disc(p.flat, 1, Rand() % kPageW, Rand() % kPageH, 20 + Rand() % 250, &v);
    }
    FillTiles(p);
    return true;
  }();
  (void)built;
  return p;
}

TPage<CImageTile1>& Page1() {
  static TPage<CImageTile1> p;
  static const bool built = [] {
    p.rowBytes = RowBytes(1);
    p.flat.assign(size_t(p.rowBytes) * kPageH, 0);
    auto set = [&](int x, int y) {
      if (x >= 0 && x < kPageW && y >= 0 && y < kPageH) p.flat[size_t(y) * p.rowBytes + x / 8] |= uint8_t(1u << (x & 7));
    };
    SRand(9);
    // Strokes: short curved runs 1 to 3 pixels wide, as pen lines are.
    for (int i = 0; i < 4000; ++i) {
      double x = Rand() % kPageW, y = Rand() % kPageH;
      double a = (Rand() % 628) / 100.0;
      const int length = 50 + Rand() % 600;
      const int width = 1 + Rand() % 3;
      const double bend = ((Rand() % 200) - 100) / 20000.0;
      for (int t = 0; t < length; ++t) {
        for (int w = 0; w < width; ++w) set(int(x) + w, int(y));
        x += std::cos(a);
        y += std::sin(a);
        a += bend;
      }
    }
    FillTiles(p);
    return true;
  }();
  (void)built;
  return p;
}

template <class TTile>
TPage<TTile>& Page() {
  if constexpr (TTile::kIs32) return Page32();
  else if constexpr (TTile::kIs8) return Page8();
  else return Page1();
}

template <class TTile>
void SetBytes(benchmark::State& state) {
  const TPage<TTile>& page = Page<TTile>();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.flat.size()));
}

template <class TTile>
void TilesWrite(benchmark::State& state) {
  TPage<TTile>& page = Page<TTile>();
  int size = 0;
  for (auto _ : state) {
    CBitStream stream(1 << 20);
    if (!GetPackedTile2(page.tiles, &stream, true)) state.SkipWithError("write failed");
    size = stream.BytePos();
  }
  state.counters["stored_MB"] = size / 1e6;
  SetBytes<TTile>(state);
}

template <class TTile>
void TilesRead(benchmark::State& state) {
  TPage<TTile>& page = Page<TTile>();
  CBitStream stream(1 << 20);
  GetPackedTile2(page.tiles, &stream, true);
  for (auto _ : state) {
    TTile img;
    img.Resize(kPageW, kPageH);
    if (!ExtractPackedTile2(&img, stream.Data(), stream.BytePos())) state.SkipWithError("read failed");
  }
  SetBytes<TTile>(state);
}

// ---- libpng, into and out of memory

struct TPngSink {
  std::vector<uint8_t> bytes;
  size_t readPos = 0;
};

void PngWriteFn(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<TPngSink*>(png_get_io_ptr(png));
  sink->bytes.insert(sink->bytes.end(), data, data + length);
}
void PngFlushFn(png_structp) {}
void PngReadFn(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<TPngSink*>(png_get_io_ptr(png));
  if (sink->readPos + length > sink->bytes.size()) png_error(png, "read past the end");
  std::memcpy(data, sink->bytes.data() + sink->readPos, length);
  sink->readPos += length;
}

template <class TTile>
void SetPngFormat(png_structp png, png_infop info, bool writing) {
  if constexpr (TTile::kIs32) {
    if (writing) png_set_IHDR(png, info, kPageW, kPageH, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                              PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_bgr(png);
  } else if constexpr (TTile::kIs8) {
    if (writing) png_set_IHDR(png, info, kPageW, kPageH, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                              PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  } else {
    if (writing) png_set_IHDR(png, info, kPageW, kPageH, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                              PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_packswap(png);
  }
}

template <class TTile>
bool PngWrite(const TPage<TTile>& page, TPngSink* sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, PngWriteFn, PngFlushFn);
  SetPngFormat<TTile>(png, info, true);
  png_write_info(png, info);
  for (int y = 0; y < kPageH; ++y) png_write_row(png, &page.flat[size_t(y) * page.rowBytes]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

template <class TTile>
bool PngRead(TPngSink* sink, uint8_t* out, int rowBytes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  sink->readPos = 0;
  png_set_read_fn(png, sink, PngReadFn);
  png_read_info(png, info);
  SetPngFormat<TTile>(png, info, false);
  png_read_update_info(png, info);
  for (int y = 0; y < kPageH; ++y) png_read_row(png, out + size_t(y) * rowBytes, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

template <class TTile>
void PngWriteBench(benchmark::State& state) {
  const TPage<TTile>& page = Page<TTile>();
  size_t size = 0;
  for (auto _ : state) {
    TPngSink sink;
    sink.bytes.reserve(page.flat.size() / 2);
    if (!PngWrite(page, &sink)) state.SkipWithError("png write failed");
    size = sink.bytes.size();
  }
  state.counters["stored_MB"] = size / 1e6;
  SetBytes<TTile>(state);
}

template <class TTile>
void PngReadBench(benchmark::State& state) {
  const TPage<TTile>& page = Page<TTile>();
  TPngSink sink;
  PngWrite(page, &sink);
  std::unique_ptr<uint8_t[]> out;
  for (auto _ : state) {
    // A new image each time, as the tiles are: reading includes getting the memory.
    out.reset(new uint8_t[page.flat.size()]);
    if (!PngRead<TTile>(&sink, out.get(), page.rowBytes)) state.SkipWithError("png read failed");
  }
  // Checked once outside the runs, into cleared memory: libpng leaves the bits past
  // the width of 1-bit rows as it finds them.
  std::vector<uint8_t> check(page.flat.size(), 0);
  if (!PngRead<TTile>(&sink, check.data(), page.rowBytes) || check != page.flat) {
    state.SkipWithError("png read gave other pixels");
  }
  SetBytes<TTile>(state);
}

// Console output as usual, and the real time of each run kept for the ratio table.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) seconds[r.run_name.function_name] = r.GetAdjustedRealTime() / 1e3;
    }
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  struct TKind {
    const char* name;
    void (*tilesWrite)(benchmark::State&);
    void (*tilesRead)(benchmark::State&);
    void (*pngWrite)(benchmark::State&);
    void (*pngRead)(benchmark::State&);
  };
  const TKind kinds[] = {
      {"32bpp", TilesWrite<CImageTile32>, TilesRead<CImageTile32>, PngWriteBench<CImageTile32>, PngReadBench<CImageTile32>},
      {"8bpp", TilesWrite<CImageTile8>, TilesRead<CImageTile8>, PngWriteBench<CImageTile8>, PngReadBench<CImageTile8>},
      {"1bpp", TilesWrite<CImageTile1>, TilesRead<CImageTile1>, PngWriteBench<CImageTile1>, PngReadBench<CImageTile1>},
  };
  for (const TKind& k : kinds) {
    const std::string n = k.name;
    for (auto [what, fn] : {std::pair{"write/tiles", k.tilesWrite}, std::pair{"write/png", k.pngWrite},
                            std::pair{"read/tiles", k.tilesRead}, std::pair{"read/png", k.pngRead}}) {
      benchmark::RegisterBenchmark(("TileBlob/" + n + "/" + what).c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
    }
  }
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-22s %12s %12s %14s\n", "A4 600 dpi page", "tiles ms", "libpng ms", "libpng / tiles");
  for (const TKind& k : kinds) {
    for (const char* op : {"write", "read"}) {
      const std::string base = std::string("TileBlob/") + k.name + "/" + op;
      auto t = reporter.seconds.find(base + "/tiles");
      auto p = reporter.seconds.find(base + "/png");
      if (t == reporter.seconds.end() || p == reporter.seconds.end()) continue;
      std::printf("%-22s %12.1f %12.1f %13.2fx\n", (std::string(k.name) + " " + op).c_str(), t->second * 1e3,
                  p->second * 1e3, p->second / t->second);
    }
  }
  return 0;
}
