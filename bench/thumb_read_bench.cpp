// Reading the thumbnail of a single-file document without loading it, for
// documents of 1, 10 and 30 layer records of 4 MiB each, with the thumbnail record
// first (as saves write it) and last (every layer record skipped), beside libpng
// reading the same 256 x 181 thumbnail as a PNG file of its own. The time of our
// read must not grow with the document. After the runs a table gives the reads per
// second of each and their ratio.

#include <benchmark/benchmark.h>
#include <png.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/best_rate_reporter.h"
#include "engine/files/packer_encode.h"
#include "engine/files/vyp_container.h"
#include "engine/files/yrv_thumb.h"
#include "engine/util/code_page.h"
#include "platform/random.h"

namespace {

using namespace sarn;

constexpr int kThumbW = 181;  // an A4 page's thumbnail
constexpr int kThumbH = 256;
constexpr int kRecordBytes = 4 << 20;

std::string Folder() {
  static const std::string folder = [] {
    std::string f = std::filesystem::temp_directory_path().string() + "/thumb_bench_" + std::to_string(getpid());
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

CImage32 Thumb() {
  CImage32 image(kThumbW, kThumbH);
  for (int y = 0; y < kThumbH; ++y) {
    for (int x = 0; x < kThumbW; ++x) image.PixelSet(x, y, TBpp32(x, y, (x * y) >> 6, 255));
  }
  return image;
}

// The container for `layers` records, the thumbnail first or last; made once.
std::string Container(int layers, bool thumbLast) {
  const std::string path = Folder() + "/d" + std::to_string(layers) + (thumbLast ? "l" : "f") + ".vyp";
  if (std::filesystem::exists(path)) return path;
  std::vector<uint8_t> layer(kRecordBytes);
  for (size_t i = 0; i < layer.size(); ++i) layer[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  tinyxml2::XMLDocument doc;
  tinyxml2::XMLElement* root = doc.NewElement("Tavrik");
  doc.InsertEndChild(root);
  root->SetAttribute("width", 4961);
  root->SetAttribute("height", 7016);
  CPackerEncode packer;
  packer.OpenMem();
  if (!thumbLast) SaveThumb(root, &packer, Thumb());
  for (int i = 0; i < layers; ++i) {
    packer.AddData(layer.data(), kRecordBytes, "layer" + std::to_string(i) + "img", 0);
  }
  if (thumbLast) SaveThumb(root, &packer, Thumb());
  packer.Save();
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  SaveVYPFile(utf8_to_unicode(path), printer.CStr(), packer.Bytes().data(), static_cast<int64_t>(packer.Bytes().size()));
  return path;
}

std::string PngFile() {
  const std::string path = Folder() + "/thumb.png";
  if (std::filesystem::exists(path)) return path;
  const CImage32 thumb = Thumb();
  FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, kThumbW, kThumbH, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_bgr(png);
  png_write_info(png, info);
  for (int y = 0; y < kThumbH; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(thumb.PixelAddress(0, y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return path;
}

void Ours(benchmark::State& state, int layers, bool thumbLast) {
  const std::u16string path = utf8_to_unicode(Container(layers, thumbLast));
  for (auto _ : state) {
    CImage32 image;
    int w = 0;
    int h = 0;
    if (!OpenVYPThumb(&image, path, &w, &h)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(image.PixelAddress(0, 0));
  }
  state.counters["reads/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// libpng reads the thumbnail's own PNG: the same pixels, the document size aside.
void LibPng(benchmark::State& state) {
  const std::string path = PngFile();
  std::vector<uint8_t> pixels(size_t(kThumbW) * kThumbH * 4);
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < kThumbH; ++y) png_read_row(png, &pixels[size_t(y) * kThumbW * 4], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["reads/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Registered as "<side>/<layers>" for the ratio table; libpng's file is the same
// for every row.
void Register() {
  for (const int layers : {1, 10, 30}) {
    const std::string n = std::to_string(layers);
    benchmark::RegisterBenchmark(("ThumbFirst/" + n).c_str(), [layers](benchmark::State& s) { Ours(s, layers, false); })
        ->Repetitions(3);
    benchmark::RegisterBenchmark(("ThumbLast/" + n).c_str(), [layers](benchmark::State& s) { Ours(s, layers, true); })
        ->Repetitions(3);
    benchmark::RegisterBenchmark(("LibPng/" + n).c_str(), LibPng)->Repetitions(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Register();
  {
    CBestRateReporter first("reads/s", "ThumbFirst", "LibPng", "layers", "ours reads/s", "libpng reads/s");
    benchmark::RunSpecifiedBenchmarks(&first);
  }
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
