// Undo packing: the tiles one brush stroke touched on an A4 600 dpi layer packed
// and unpacked by the tile packer, beside plain snappy over the same tile bytes in
// the same run (the ratio of their throughputs is printed at the end), and undo and
// redo of a whole-document record on a 100-layer document.

#include <benchmark/benchmark.h>
#include <snappy.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_packed.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/document/tile_packer.h"
#include "engine/document/undo_redo_act.h"

namespace {

using sarn::CImageTile32;
using sarn::NRECT;
using sarn::TBpp32;

// Both the stroke layer and each of the 100 document layers take this full page size, so every
// pack and restore below works on full-page layers.
constexpr int kPageW = 4960;
constexpr int kPageH = 7016;

// An A4 layer with one soft round stroke (radius 24, a wandering curve over about
// 1400 x 900 pixels) and the rectangle it touched.
struct TStroke {
  CImageTile32 layer;
  NRECT rect;
  std::vector<std::pair<int, int>> tiles;  // tiles under the rectangle that exist
  // Raw tile bytes under the rectangle, the tile count times kTileBytes; every stroke benchmark
  // reports throughput against this one figure, so the packer and snappy are compared on equal
  // input.
  int64_t bytes = 0;

  TStroke() {
    layer.Resize(kPageW, kPageH);
    // The stroke centre runs from x 1800 to 3200 while y swings about 3050 by up to 420 pixels,
    // the swing shrinking to 60% at the end; the rectangle covers x 1770..3230 and y 2570..3530, a
    // 30-pixel margin that is wider than the dab radius of 24.
    const int x0 = 1800, y0 = 2600;
    rect = NRECT(x0 - 30, y0 - 30, 1460, 960);
    for (int i = 0; i <= 2000; ++i) {
      const double t = i / 2000.0;
      const double cx = x0 + 1400 * t;
      const double cy = y0 + 450 + 420 * std::sin(t * 9.0) * (1.0 - 0.4 * t);
      for (int dy = -24; dy <= 24; ++dy) {
        for (int dx = -24; dx <= 24; ++dx) {
          const double d = std::sqrt(double(dx * dx + dy * dy));
          if (d > 24.0) continue;
          const int x = static_cast<int>(cx) + dx, y = static_cast<int>(cy) + dy;
          // Alpha falls linearly from 255 at the dab centre to 0 at its edge; for example d = 12
          // gives 127.
          const int a = static_cast<int>(255.0 * (1.0 - d / 24.0));
          TBpp32 old = layer.PixelGet(x, y);
          // Where dabs overlap the higher alpha is kept, so each of the 2001 dabs only adds
          // coverage; the blue value cycles through 20..69 with i, so tile contents vary along the
          // stroke.
          if (old.a >= a) continue;
          layer.PixelSet(x, y, TBpp32(40, 30, uint8_t(20 + (i % 50)), uint8_t(a)));
        }
      }
    }
    NRECT r = rect;
    r.Align(128);
    // After Align(128) the loops walk tile rows and columns from r.y / 128 and r.x / 128 up to the
    // far edge divided by 128, exclusive.
    for (int row = r.y / 128; row < (r.y + r.height) / 128; ++row)
      for (int col = r.x / 128; col < (r.x + r.width) / 128; ++col)
        if (layer.TileBits(col, row)) tiles.emplace_back(col, row);
    bytes = static_cast<int64_t>(tiles.size()) * CImageTile32::kTileBytes;
  }
  // Built once on first call and shared by all four stroke benchmarks; the first call comes before
  // each timing loop, so drawing the 2001 dabs is not timed.
  static TStroke& Get() {
    static TStroke s;
    return s;
  }
};

void BM_PackStroke(benchmark::State& state) {
  TStroke& s = TStroke::Get();
  sarn::CTilePacker32 packer;
  for (auto _ : state) {
    packer.Inflate(s.layer, &s.rect);
    benchmark::DoNotOptimize(packer.Data());
  }
  state.SetBytesProcessed(state.iterations() * s.bytes);
  state.counters["tiles"] = static_cast<double>(s.tiles.size());
  // Byte length of the last pass's pack, to set beside snappy's compressed total.
  state.counters["packed"] = static_cast<double>(packer.Length());
}
BENCHMARK(BM_PackStroke)->Unit(benchmark::kMicrosecond);

void BM_SnappyCompressStroke(benchmark::State& state) {
  TStroke& s = TStroke::Get();
  // Room for the worst case of every tile, laid end to end, so RawCompress cannot run past the
  // buffer.
  std::vector<char> out(snappy::MaxCompressedLength(CImageTile32::kTileBytes) * s.tiles.size());
  size_t total = 0;
  for (auto _ : state) {
    char* p = out.data();
    // Reset each pass so the counter holds one pass's compressed size.
    total = 0;
    for (const auto& t : s.tiles) {
      size_t n = 0;
      snappy::RawCompress(reinterpret_cast<const char*>(s.layer.TileBits(t.first, t.second)),
                          CImageTile32::kTileBytes, p, &n);
      p += n;
      total += n;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * s.bytes);
  state.counters["packed"] = static_cast<double>(total);
}
BENCHMARK(BM_SnappyCompressStroke)->Unit(benchmark::kMicrosecond);

void BM_UnpackStroke(benchmark::State& state) {
  TStroke& s = TStroke::Get();
  sarn::CTilePacker32 packer;
  // Packed once before timing; each pass then unpacks the same pack back into the shared layer.
  packer.Inflate(s.layer, &s.rect);
  for (auto _ : state) {
    packer.Deflate(s.layer);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_UnpackStroke)->Unit(benchmark::kMicrosecond);

void BM_SnappyUncompressStroke(benchmark::State& state) {
  TStroke& s = TStroke::Get();
  std::vector<std::string> blocks;
  for (const auto& t : s.tiles) {
    blocks.emplace_back();
    // Each tile is compressed once, outside timing; the loop below decompresses it back into that
    // tile's own memory, rewriting the bytes it came from.
    snappy::Compress(reinterpret_cast<const char*>(s.layer.TileBits(t.first, t.second)),
                     CImageTile32::kTileBytes, &blocks.back());
  }
  for (auto _ : state) {
    for (size_t i = 0; i < blocks.size(); ++i) {
      snappy::RawUncompress(blocks[i].data(), blocks[i].size(),
                            reinterpret_cast<char*>(s.layer.TileBits(s.tiles[i].first, s.tiles[i].second)));
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_SnappyUncompressStroke)->Unit(benchmark::kMicrosecond);

// A 100-layer A4 document: each layer holds a 600 x 400 painted patch of its own.
struct TDocument {
  sarn::CMangaSystem system;
  sarn::CMangaEngine doc{nullptr, &system};
  sarn::CMangaUndo undo;

  TDocument() {
    doc.width = kPageW;
    doc.height = kPageH;
    for (int i = 0; i < 100; ++i) {
      sarn::CMangaLayer* l = doc.layers.add(nullptr);
      l->core = &doc;
      l->type = sarn::kLayer32bpp;
      l->id = i + 1;
      l->Initialize(kPageW, kPageH);
      // Patch corners step by 397 and 691 modulo the page less the patch size, so each 600 x 400
      // patch fits on the page; i = 10 gives x 3970 and y 6910 mod 6616 = 294.
      const int x = (i * 397) % (kPageW - 600), y = (i * 691) % (kPageH - 400);
      for (int yy = y; yy < y + 400; ++yy)
        for (int xx = x; xx < x + 600; ++xx)
          l->img32.PixelSet(xx, yy, TBpp32(uint8_t(xx), uint8_t(yy), uint8_t(i), 255));
    }
    sarn::CMangaSelect* s = doc.selects.add(nullptr);
    s->owner = &doc;
    s->mask.Resize(kPageW, kPageH);
    s->mipmap.Resize();
    // The whole-document record is pushed once here, before any timing; its size is reported as
    // record MiB.
    undo.PushUndoCore(&doc, "Merge");
  }
  static TDocument& Get() {
    static TDocument d;
    return d;
  }
};

void BM_UndoRedoWholeDocument(benchmark::State& state) {
  TDocument& d = TDocument::Get();
  for (auto _ : state) {
    // Each pass makes both calls, first with 0 and then with 1, so the timed unit is one undo plus
    // one redo of that record.
    sarn::UndoRedoAct(0, nullptr, &d.doc, nullptr, &d.undo, nullptr);
    sarn::UndoRedoAct(1, nullptr, &d.doc, nullptr, &d.undo, nullptr);
  }
  // Size() in bytes divided by 2^20; 3145728 bytes prints as 3.0.
  state.counters["record MiB"] = static_cast<double>(d.undo.Size()) / (1 << 20);
}
BENCHMARK(BM_UndoRedoWholeDocument)->Unit(benchmark::kMillisecond);

// The two halves of it: packing the document, and restoring a pack.
void BM_PackWholeDocument(benchmark::State& state) {
  TDocument& d = TDocument::Get();
  sarn::CMangaEnginePacked pack;
  for (auto _ : state) pack.Inflate(&d.doc);
}
BENCHMARK(BM_PackWholeDocument)->Unit(benchmark::kMillisecond);

void BM_RestoreWholeDocument(benchmark::State& state) {
  TDocument& d = TDocument::Get();
  sarn::CMangaEnginePacked pack;
  // Packed once before timing; each pass restores the same pack into the document.
  pack.Inflate(&d.doc);
  for (auto _ : state) pack.Deflate(&d.doc);
}
BENCHMARK(BM_RestoreWholeDocument)->Unit(benchmark::kMillisecond);

// Keeps each run's throughput so that the ratios can be printed after the table.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keyed by benchmark name from the bytes_per_second counter that SetBytesProcessed produces; a
  // later run with the same name overwrites the earlier one.
  std::map<std::string, double> rate;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const auto it = r.counters.find("bytes_per_second");
      if (it != r.counters.end()) rate[r.benchmark_name()] = it->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* ours, const char* peer) {
    const auto a = reporter.rate.find(ours), b = reporter.rate.find(peer);
    // The line is printed only when both benchmarks ran and the peer's rate is positive, so a
    // filter that skips either one drops it; 800 MB/s against 1000 MB/s prints 0.80x.
    if (a != reporter.rate.end() && b != reporter.rate.end() && b->second > 0)
      std::printf("%s / %s throughput: %.2fx (goal at least 0.8x)\n", ours, peer, a->second / b->second);
  };
  ratio("BM_PackStroke", "BM_SnappyCompressStroke");
  ratio("BM_UnpackStroke", "BM_SnappyUncompressStroke");
  benchmark::Shutdown();
  return 0;
}
