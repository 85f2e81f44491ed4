// Small whole-document pictures of a 600 dpi A4 page (4961 x 7016) with 30 mixed
// layers (32-, 8- and 1-bit, each painted over a part of the page):
//
//   Navigator    the navigator's picture 200 pixels wide: ResizePreview, then the
//                preview compositor at 1/16 straight from the layers' mip levels
//   Thumbnail    a 256-pixel thumbnail (181 x 256): composed at 1/8, then reduced
//                by area averaging
//
// Beside them, pixman does the same jobs the plain way: it composes the 30 layers,
// premultiplied, with OVER at the navigator's size (the layers already reduced, so
// only the composition is timed), and it reduces the flattened full page to the
// thumbnail with its box filter. The ratios are printed after the run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/mixed_page.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/raster/tile_blt.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_preview.h"

#ifdef TAVRIK_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace sarn {
namespace {

constexpr int kPageW = bench::kA4W;
constexpr int kPageH = bench::kA4H;
constexpr int kLayers = 30;
constexpr int kNaviW = 200;
constexpr int kNaviH = 283;
constexpr int kThumbW = 181;
constexpr int kThumbH = 256;

struct TPage {
  CMangaSystem system;
  std::unique_ptr<CMangaEngine> doc;
  CMangaView view;

  TPage() {
    system.rulerShow = false;
    doc = std::make_unique<CMangaEngine>(nullptr, &system);
    doc->Initialize(kPageW, kPageH);
    doc->checkerBG = false;
    bench::AddMixedLayers(doc.get(), kLayers);
    doc->SetActive(0);
    view.Initialize(doc.get());
    view.ResizeView(800, 600);
  }
};

TPage& Page() {
  static TPage page;
  return page;
}

void BM_Navigator(benchmark::State& state) {
  TPage& p = Page();
  for (auto _ : state) {
    p.doc->ResizePreview(kNaviW, kNaviH);
    DrawPreview(&p.view, &p.doc->naviImage, p.doc->naviScale, p.doc->bgColor);
  }
  state.counters["scale"] = p.doc->naviScale;
}
BENCHMARK(BM_Navigator)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Thumbnail(benchmark::State& state) {
  TPage& p = Page();
  CImage32 thumb(kThumbW, kThumbH);
  for (auto _ : state) DrawThumbnail(p.doc.get(), &thumb);
}
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TAVRIK_HAVE_PIXMAN
// Premultiplied 32-bit pixels of an image for pixman.
std::vector<uint32_t> Premultiplied(const CImage32& image) {
  CImage32 copy;
  copy.Copy(image);
  copy.DoPremultipliedAlpha();
  std::vector<uint32_t> out(static_cast<size_t>(copy.width) * copy.height);
  for (int y = 0; y < copy.height; ++y) {
    const TBpp32* row = copy.PixelAddress(0, y);
    for (int x = 0; x < copy.width; ++x) out[static_cast<size_t>(y) * copy.width + x] = row[x].Word();
  }
  return out;
}

// Each layer's level 4 (1/16) drawn alone into an image of the navigator's work size.
struct TPixmanNavi {
  int w = 0;
  int h = 0;
  std::vector<std::vector<uint32_t>> bits;
  std::vector<pixman_image_t*> images;
  std::vector<uint32_t> destBits;
  pixman_image_t* dest = nullptr;

  TPixmanNavi() {
    TPage& p = Page();
    p.doc->ResizePreview(kNaviW, kNaviH);
    w = p.doc->naviImage.width;
    h = p.doc->naviImage.height;
    destBits.resize(static_cast<size_t>(w) * h);
    const int level = 4;
    for (int i = 0; i < p.doc->layers.Count(); ++i) {
      CMangaLayer* l = p.doc->layers.At(i);
      CImage32 one(w, h);
      one.Fill(TBpp32(0u));
      CBltInfo<TBpp32> info;
      info.type = kBltNormalDA;
      info.opacity = l->alpha;
      info.color = l->color;
      if (l->type == kLayer32bpp && l->mip32.Level(level))
        BltP(&info, &one, 0, 0, *l->mip32.Level(level), 0, 0, w, h);
      if (l->type == kLayer8bpp && l->mip8.Level(level))
        BltP(&info, &one, 0, 0, *l->mip8.Level(level), 0, 0, w, h);
      if (l->type == kLayer1bpp && l->mip1.Level(level))
        BltP(&info, &one, 0, 0, *l->mip1.Level(level), 0, 0, w, h);
      bits.push_back(Premultiplied(one));
      images.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, bits.back().data(), w * 4));
    }
    dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, destBits.data(), w * 4);
  }
  ~TPixmanNavi() {
    for (auto* im : images) pixman_image_unref(im);
    if (dest) pixman_image_unref(dest);
  }
};

void BM_PixmanNavigator(benchmark::State& state) {
  static TPixmanNavi px;
  pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  for (auto _ : state) {
    pixman_image_t* solid = pixman_image_create_solid_fill(&white);
    pixman_image_composite32(PIXMAN_OP_SRC, solid, nullptr, px.dest, 0, 0, 0, 0, 0, 0, px.w, px.h);
    pixman_image_unref(solid);
    for (auto* im : px.images) {
      pixman_image_composite32(PIXMAN_OP_OVER, im, nullptr, px.dest, 0, 0, 0, 0, 0, 0, px.w, px.h);
    }
  }
}
BENCHMARK(BM_PixmanNavigator)->Unit(benchmark::kMillisecond)->UseRealTime();

// The flattened full page reduced to the thumbnail by pixman's box filter.
void BM_PixmanThumbnail(benchmark::State& state) {
  static std::vector<uint32_t> page;
  if (page.empty()) {
    TPage& p = Page();
    CImage32 full(kPageW, kPageH);
    DrawPreview(&p.view, &full, 1.0, TBpp32(0xFFFFFFFFu));
    page = Premultiplied(full);
  }
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kPageW, kPageH, page.data(), kPageW * 4);
  std::vector<uint32_t> out(static_cast<size_t>(kThumbW) * kThumbH);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kThumbW, kThumbH, out.data(), kThumbW * 4);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(kPageW) / kThumbW),
                              pixman_double_to_fixed(static_cast<double>(kPageH) / kThumbH));
  pixman_image_set_transform(src, &t);
  int n = 0;
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &n, t.matrix[0][0], t.matrix[1][1], PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
      PIXMAN_KERNEL_BOX, 1, 1);
  pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  free(params);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kThumbW, kThumbH);
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration) ms[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
  }
};

void PrintRatio(const char* what, const std::map<std::string, double>& ms, const char* a, const char* b) {
  auto ia = ms.find(a);
  auto ib = ms.find(b);
  if (ia == ms.end() || ib == ms.end() || ib->second <= 0.0) return;
  std::printf("%s: %.3f ms / %.3f ms = %.2f\n", what, ia->second, ib->second, ia->second / ib->second);
}

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sarn::CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratios (lower is better)\n");
  sarn::PrintRatio("  navigator, preview compositor / pixman OVER of reduced layers", reporter.ms,
                   "BM_Navigator", "BM_PixmanNavigator");
  sarn::PrintRatio("  256 px thumbnail / pixman box reduction of the flattened page", reporter.ms,
                   "BM_Thumbnail", "BM_PixmanThumbnail");
  benchmark::Shutdown();
  return 0;
}
