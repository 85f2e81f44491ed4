// Reading and writing an 8000 x 8000 picture as PNG and as JPEG through our
// wrappers (CPngDecoder with DecodePng32, SavePng24, LoadJpeg, SaveJpeg) beside
// libpng and libjpeg-turbo called directly on the same pixels with the same
// settings (RGB, default compression, sBIT and pHYs for PNG; quality 90, 4:4:4,
// integer DCT, JFIF density for JPEG), each writing to and reading from a file.
// Our wrappers add the size checks, the atomic replace and the failure guarantees;
// the table after the runs gives thousands of pixels per second and the ratio (goal: 0.9
// or better).

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/best_rate_reporter.h"
#include "engine/imageio/jpeg_decoder.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/png_decoder.h"
#include "engine/imageio/png_encoder.h"
#include "engine/util/code_page.h"

namespace {

using namespace sarn;

// Each coding handles 8000 x 8000 = 64,000,000 pixels, which Rate counts as 64,000 kpx per
// iteration.
constexpr int kSide = 8000;
constexpr int kDpi = 600;

// Made once per process and named with the process id; main removes it after the runs.
std::string Folder() {
  static const std::string folder = [] {
    std::string f = std::filesystem::temp_directory_path().string() + "/image_file_bench_" + std::to_string(getpid());
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// A drawing-like picture: smooth gradients with a little grain, so that neither
// coder meets trivially flat data.
const CImage32& Picture() {
  static const CImage32 image = [] {
    CImage32 p(kSide, kSide);
    // A fixed start seed gives the same picture on every run, and the seed advances once per
    // pixel, so the grain changes from pixel to pixel.
    uint32_t seed = 12345;
    for (int y = 0; y < kSide; ++y) {
      TBpp32* row = p.PixelAddress(0, y);
      for (int x = 0; x < kSide; ++x) {
        seed = seed * 1103515245u + 12345u;
        const int grain = static_cast<int>((seed >> 16) & 7);
        // The casts to uint8_t wrap: at x = 7999 the first channel is 249 plus grain, so grain 7
        // gives 256, stored as 0. The fourth byte is always 255.
        row[x] = TBpp32(static_cast<uint8_t>((x >> 5) + grain), static_cast<uint8_t>((y >> 5) + grain),
                        static_cast<uint8_t>(((x + y) >> 6) + grain), 255);
      }
    }
    return p;
  }();
  return image;
}

// With Iterations(1), each repetition times one full coding, so the counter is 64,000 kpx over
// that repetition's time.
void Rate(benchmark::State& state) {
  state.counters["kpx/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide / 1e3,
                                               benchmark::Counter::kIsRate);
}

// ---------------------------------------------------------------- PNG

void PeerPngWrite(const std::string& path, const CImage32& image) {
  FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  // RGB at 8 bits per sample, so the file stores three bytes per pixel while the rows passed in
  // are four bytes per pixel.
  png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // pHYs takes pixels per metre: 600 / 0.0254 is about 23622.05, and adding 0.5 then truncating
  // gives 23622.
  const auto ppm = static_cast<png_uint_32>(kDpi / 0.0254 + 0.5);
  png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
  png_color_8 sig{};
  sig.red = sig.green = sig.blue = 8;
  png_set_sBIT(png, info, &sig);
  png_write_info(png, info);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);  // B, G, R, x rows in, RGB out
  // Rows go straight from the image memory without a copy, since they already hold B, G, R, x in
  // the order the two transforms expect.
  for (int y = 0; y < kSide; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(image.PixelAddress(0, y)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void PngWriteOurs(benchmark::State& state) {
  const std::u16string path = utf8_to_unicode(Folder() + "/ours.png");
  for (auto _ : state) {
    if (!SavePng24(path, Picture(), kDpi)) state.SkipWithError("write failed");
  }
  Rate(state);
}

void PngWritePeer(benchmark::State& state) {
  const std::string path = Folder() + "/peer.png";
  for (auto _ : state) PeerPngWrite(path, Picture());
  Rate(state);
}

const std::string& PngFile() {
  // Both PNG readers decode this one file, written by the direct libpng writer on first use,
  // outside the timed loops.
  static const std::string path = [] {
    std::string p = Folder() + "/source.png";
    PeerPngWrite(p, Picture());
    return p;
  }();
  return path;
}

void PngReadOurs(benchmark::State& state) {
  const std::u16string path = utf8_to_unicode(PngFile());
  for (auto _ : state) {
    // A new image and decoder each iteration: OpenFile must succeed before DecodePng32 runs, and
    // allocating the result is part of the timed work.
    CImage32 image;
    CPngDecoder decoder;
    if (!decoder.OpenFile(path) || !DecodePng32(decoder, &image, nullptr)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(image.pixels);
  }
  Rate(state);
}

void PngReadPeer(benchmark::State& state) {
  const std::string& path = PngFile();
  for (auto _ : state) {
    // Allocated inside the loop like the wrapper side's result. No png_set_expand is needed
    // because PngFile always holds 8-bit RGB, and the 0xFF filler makes each decoded row four
    // bytes per pixel, filling the image row directly.
    CImage32 image(kSide, kSide);
    FILE* f = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    for (int y = 0; y < kSide; ++y) png_read_row(png, reinterpret_cast<png_bytep>(image.PixelAddress(0, y)), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    benchmark::DoNotOptimize(image.pixels);
  }
  Rate(state);
}

// ---------------------------------------------------------------- JPEG

void PeerJpegWrite(const std::string& path, const CImage32& image) {
  FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = kSide;
  cinfo.image_height = kSide;
  // JCS_EXT_BGRX lets libjpeg-turbo read the four-byte rows as they are, ignoring the fourth byte.
  // in_color_space must be set before jpeg_set_defaults, and the overrides after it, since that
  // call resets them.
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  cinfo.dct_method = JDCT_ISLOW;
  // The defaults give the first component 2 x 2 sampling; setting it to 1 x 1 makes the file
  // 4:4:4.
  cinfo.comp_info[0].h_samp_factor = 1;
  cinfo.comp_info[0].v_samp_factor = 1;
  // Density unit 1 means dots per inch, so 600 goes into the JFIF header unchanged.
  cinfo.density_unit = 1;
  cinfo.X_density = cinfo.Y_density = kDpi;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // jpeg_write_scanlines advances next_scanline. The const_cast is only there for the JSAMPROW
    // type, since compression only reads the row.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<TBpp32*>(image.PixelAddress(0, cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

void JpegWriteOurs(benchmark::State& state) {
  const std::u16string path = utf8_to_unicode(Folder() + "/ours.jpg");
  for (auto _ : state) {
    // Quality 90 and 600 dpi match PeerJpegWrite.
    if (!SaveJpeg(&Picture(), path, 90, kDpi)) state.SkipWithError("write failed");
  }
  Rate(state);
}

void JpegWritePeer(benchmark::State& state) {
  const std::string path = Folder() + "/peer.jpg";
  for (auto _ : state) PeerJpegWrite(path, Picture());
  Rate(state);
}

const std::string& JpegFile() {
  // Both JPEG readers decode this one file, written by PeerJpegWrite.
  static const std::string path = [] {
    std::string p = Folder() + "/source.jpg";
    PeerJpegWrite(p, Picture());
    return p;
  }();
  return path;
}

void JpegReadOurs(benchmark::State& state) {
  const std::u16string path = utf8_to_unicode(JpegFile());
  for (auto _ : state) {
    CImage32 image;
    if (!LoadJpeg(&image, path)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(image.pixels);
  }
  Rate(state);
}

void JpegReadPeer(benchmark::State& state) {
  const std::string& path = JpegFile();
  for (auto _ : state) {
    CImage32 image(kSide, kSide);
    FILE* f = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Set between jpeg_read_header and jpeg_start_decompress, so libjpeg-turbo writes four bytes
    // per pixel straight into the image rows; JDCT_ISLOW matches the encoder's choice.
    cinfo.out_color_space = JCS_EXT_BGRA;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&cinfo);
    // Each jpeg_read_scanlines call advances output_scanline by one row.
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(image.PixelAddress(0, cinfo.output_scanline));
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    benchmark::DoNotOptimize(image.pixels);
  }
  Rate(state);
}

void Register() {
  const struct {
    const char* name;
    void (*fn)(benchmark::State&);
  } cases[] = {
      {"Ours/png_write", PngWriteOurs},   {"Peer/png_write", PngWritePeer},   {"Ours/png_read", PngReadOurs},
      {"Peer/png_read", PngReadPeer},     {"Ours/jpeg_write", JpegWriteOurs}, {"Peer/jpeg_write", JpegWritePeer},
      {"Ours/jpeg_read", JpegReadOurs},   {"Peer/jpeg_read", JpegReadPeer},
  };
  // One iteration and three repetitions per case, since each run is a full 8000 x 8000 coding. The
  // Ours/ and Peer/ prefixes match the labels given to CBestRateReporter in main.
  for (const auto& c : cases) {
    benchmark::RegisterBenchmark(c.name, c.fn)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Register();
  {
    CBestRateReporter reporter("kpx/s", "Ours", "Peer", "8000 x 8000", "ours kpx/s", "direct kpx/s");
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  std::error_code ec;
  // remove_all with an error_code does not throw, and its failure is ignored.
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
