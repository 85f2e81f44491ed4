// Opening and saving a layered PSD of 10 layers of 4000 x 4000 pixels, PackBits and
// raw, beside ImageMagick's PSD coder through Magick++ in the same run on the same
// file: ours opens into a document of 10 layers and saves the document (records,
// channels and the merged composite); ImageMagick reads every layer of the file
// and writes the same list of layers back (its first image the composite). The
// files live in /dev/shm, so the disk is not what is measured. After the runs a
// table gives megapixels per second (layer pixels) of each side and the ratio.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifdef TAVRIK_HAVE_MAGICK
#include <Magick++.h>
#endif

#include "bench/best_rate_reporter.h"
#include "engine/document/manga_engine.h"
#include "engine/imageio/psd_reader.h"
#include "engine/imageio/psd_writer.h"

namespace {

using namespace sarn;

constexpr int kSide = 4000;
constexpr int kLayers = 10;
constexpr double kMegapixels = double(kSide) * kSide * kLayers / 1e6;

std::string Folder() {
  static const std::string folder = [] {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string f = (base / ("psd_bench_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

std::u16string U16(const std::string& s) { return std::filesystem::path(s).u16string(); }

// A page of layers as drawings have them: each covers a band of the page with
// flat colour, gradients and soft edges, transparent elsewhere.
CMangaEngine& Document() {
  static CMangaEngine* doc = [] {
    auto* e = new CMangaEngine(nullptr, nullptr);
    e->Initialize(kSide, kSide);
    for (int i = 0; i < kLayers; ++i) {
      int index = 0;
      CMangaLayer* l = e->AddLayer32(&index, false, false);
      l->name = u"layer " + std::u16string(1, char16_t(u'0' + i));
      if (i % 3 == 1) l->mode = kModeMultiply;
      TBpp32* row = l->img32.SharedBuffer();
      const int top = i * kSide / (kLayers + 2);
      for (int y = top; y < top + kSide / 3; ++y) {
        for (int x = 0; x < kSide; ++x) {
          const bool flat = ((x / 200) + i) % 3 == 0;
          const uint8_t a = x < 64 * (i + 1) ? uint8_t(x * 4 / (i + 1)) : 255;
          row[x] = flat ? TBpp32(uint8_t(40 * i), 90, 200, a)
                        : TBpp32(uint8_t(x >> 4), uint8_t(y >> 4), uint8_t((x + y + i * 31) >> 5), a);
        }
        l->img32.CachePop(row, 0, y, kSide);
      }
      l->OnUpdate();
    }
    return e;
  }();
  return *doc;
}

std::string PsdFile(bool compress) {
  const std::string path = Folder() + (compress ? "/src_rle.psd" : "/src_raw.psd");
  if (!std::filesystem::exists(path)) {
    CSavePSDInfo info;
    info.compress = compress;
    SavePSD(U16(path), &Document(), info, nullptr, nullptr, nullptr);
  }
  return path;
}

// Megapixels per second of wall time, from the clock kept around the iterations
// (rate counters would divide by the calling thread's CPU time).
class CWallRate {
 public:
  explicit CWallRate(benchmark::State& state) : state_(state), start_(std::chrono::steady_clock::now()) {}
  ~CWallRate() {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    state_.counters["MPix/s"] = s > 0 ? kMegapixels * static_cast<double>(state_.iterations()) / s : 0.0;
  }

 private:
  benchmark::State& state_;
  std::chrono::steady_clock::time_point start_;
};

void OursOpen(benchmark::State& state, bool compress) {
  const std::u16string path = U16(PsdFile(compress));
  CWallRate rate(state);
  for (auto _ : state) {
    CMangaEngine e(nullptr, nullptr);
    if (!OpenPSD(path, &e, false, false, nullptr) || e.layers.Count() != kLayers)
      state.SkipWithError("open failed");
    benchmark::DoNotOptimize(e.layers.Count());
  }
}

void OursSave(benchmark::State& state, bool compress) {
  const std::u16string path = U16(Folder() + "/ours_out.psd");
  CSavePSDInfo info;
  info.compress = compress;
  CMangaEngine& doc = Document();
  CWallRate rate(state);
  for (auto _ : state) {
    if (!SavePSD(path, &doc, info, nullptr, nullptr, nullptr)) state.SkipWithError("save failed");
  }
}

#ifdef TAVRIK_HAVE_MAGICK
void MagickOpen(benchmark::State& state, bool compress) {
  const std::string path = PsdFile(compress);
  CWallRate rate(state);
  for (auto _ : state) {
    std::vector<Magick::Image> images;
    Magick::readImages(&images, path);
    if (images.size() != kLayers + 1) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(images.size());
  }
}

void MagickSave(benchmark::State& state, bool compress) {
  std::vector<Magick::Image> images;
  Magick::readImages(&images, PsdFile(compress));
  for (Magick::Image& image : images)
    image.compressType(compress ? MagickCore::RLECompression : MagickCore::NoCompression);
  const std::string path = Folder() + "/magick_out.psd";
  CWallRate rate(state);
  for (auto _ : state) Magick::writeImages(images.begin(), images.end(), path);
}
#endif

void Register() {
  auto reg = [](const std::string& name, auto fn) {
    benchmark::RegisterBenchmark(name.c_str(), fn)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
  };
  for (const bool compress : {true, false}) {
    const std::string n = compress ? "PackBits" : "Raw";
    reg("Ours/Open" + n, [compress](benchmark::State& s) { OursOpen(s, compress); });
    reg("Ours/Save" + n, [compress](benchmark::State& s) { OursSave(s, compress); });
#ifdef TAVRIK_HAVE_MAGICK
    reg("Peer/Open" + n, [compress](benchmark::State& s) { MagickOpen(s, compress); });
    reg("Peer/Save" + n, [compress](benchmark::State& s) { MagickSave(s, compress); });
#endif
  }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef TAVRIK_HAVE_MAGICK
  Magick::InitializeMagick(*argv);
#endif
  benchmark::Initialize(&argc, argv);
  Register();
  {
    CBestRateReporter table("MPix/s", "Ours", "Peer", "10 x 4000^2", "ours MPix/s", "peer MPix/s");
    benchmark::RunSpecifiedBenchmarks(&table);
  }
  std::printf("peer: ImageMagick's PSD coder (Magick++)\n");
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
