// Reading and writing 8000 x 8000 BMP and TIFF files, beside libtiff (TIFF of 24, 8
// and 1 bits) and ImageMagick's BMP coder through Magick++ (24 bits), in the same
// run on the same files. Our readers fill the engine's flat images (image import)
// and our writers take tiled images (page export); libtiff reads and writes the
// same rows scanline by scanline with the same conversions, and ImageMagick only
// decodes or encodes its own image (its pixels are not copied out or in), which
// leaves the peers the lighter share of the work. The files live in /dev/shm, so
// the disk is not what is measured.
//
// Readers fill one image kept across iterations: the first touch of fresh memory
// costs more than the decoding on some virtual machines, and varies wildly there,
// which would measure the machine instead of the reader. "Fresh" cases allocate a
// new image every time, as an import does. After the runs a table gives megapixels
// per second of each side and the ratio.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifdef TAVRIK_HAVE_LIBTIFF
#include <tiffio.h>
#endif
#ifdef TAVRIK_HAVE_MAGICK
#include <Magick++.h>
#endif

#include "bench/best_rate_reporter.h"
#include "engine/imageio/bmp_dib.h"
#include "engine/imageio/bmp_reader.h"
#include "engine/imageio/bmp_writer.h"
#include "engine/imageio/image_row_convert.h"
#include "engine/imageio/row_sink.h"
#include "engine/imageio/tiff_reader.h"
#include "engine/imageio/tiff_writer.h"

namespace {

using namespace sarn;

constexpr int kSide = 8000;
constexpr double kMegapixels = double(kSide) * kSide / 1e6;

std::string Folder() {
  static const std::string folder = [] {
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string f = (base / ("image_file_bench_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

std::u16string U16(const std::string& s) { return std::filesystem::path(s).u16string(); }

// The pictures, made once: colour with some of everything, ink of every level, and
// a bilevel pattern.
const CImageTile32& Colour() {
  static CImageTile32* image = [] {
    auto* img = new CImageTile32;
    img->Resize(kSide, kSide);
    TBpp32* row = img->SharedBuffer();
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x)
        row[x] = TBpp32(uint8_t(x * 3 + y), uint8_t(y * 5), uint8_t((x ^ y) * 7), uint8_t(x % 97 == 0 ? 128 : 255));
      img->CachePop(row, 0, y, kSide);
    }
    return img;
  }();
  return *image;
}
const CImageTile8& Grey() {
  static CImageTile8* image = [] {
    auto* img = new CImageTile8;
    img->Resize(kSide, kSide);
    TBpp8* row = img->SharedBuffer();
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) row[x] = TBpp8(uint8_t((x + 2 * y) * 13 >> 4));
      img->CachePop(row, 0, y, kSide);
    }
    return img;
  }();
  return *image;
}
const CImageTile1& Bilevel() {
  static CImageTile1* image = [] {
    auto* img = new CImageTile1;
    img->Resize(kSide, kSide);
    auto* row = reinterpret_cast<uint8_t*>(img->SharedBuffer());
    for (int y = 0; y < kSide; ++y) {
      for (int i = 0; i < kSide / 8; ++i) row[i] = uint8_t((i * 37 + y * 11) ^ (y >> 3));
      img->CachePop(row, 0, y, kSide);
    }
    return img;
  }();
  return *image;
}

std::string TiffFile(int bits) {
  const std::string path = Folder() + "/src" + std::to_string(bits) + ".tif";
  if (!std::filesystem::exists(path)) {
    if (bits == 24) SaveTiff24(Colour(), 600, U16(path), nullptr);
    if (bits == 8) SaveTiff8(Grey(), 600, U16(path), nullptr);
    if (bits == 1) SaveTiff1(Bilevel(), 600, U16(path), nullptr);
  }
  return path;
}

std::string BmpFile() {
  const std::string path = Folder() + "/src24.bmp";
  if (!std::filesystem::exists(path)) SaveBitmap24(Colour(), U16(path), 600, nullptr);
  return path;
}

// Sizes and touches a kept target once, outside the timing.
void Warm(CImage32* c, CImage8* g, CImage1* b) {
  if (c && c->Resize(kSide, kSide)) std::memset(static_cast<void*>(c->pixels), 0, size_t(kSide) * kSide * 4);
  if (g && g->Resize(kSide, kSide)) std::memset(static_cast<void*>(g->pixels), 0, size_t(kSide) * kSide);
  if (b && b->Resize(kSide, kSide)) std::memset(static_cast<void*>(b->pixels), 0, size_t(kSide) * kSide / 8);
}

void Rate(benchmark::State& state) {
  state.counters["MPix/s"] =
      benchmark::Counter(kMegapixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- ours

void OursTiffRead(benchmark::State& state, int bits) {
  const std::u16string path = U16(TiffFile(bits));
  CImage32 c;
  CImage8 g;
  CImage1 b;
  Warm(bits == 24 ? &c : nullptr, bits == 8 ? &g : nullptr, bits == 1 ? &b : nullptr);
  for (auto _ : state) {
    int dpi = 0, bpp = 0;
    if (!OpenTiff(bits == 24 ? &c : nullptr, bits == 8 ? &g : nullptr, bits == 1 ? &b : nullptr, &dpi, &bpp, path,
                  nullptr))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(c.pixels);
  }
  Rate(state);
}

void OursTiffWrite(benchmark::State& state, int bits) {
  const std::u16string path = U16(Folder() + "/ours_out.tif");
  for (auto _ : state) {
    bool ok = false;
    if (bits == 24) ok = SaveTiff24(Colour(), 600, path, nullptr);
    if (bits == 8) ok = SaveTiff8(Grey(), 600, path, nullptr);
    if (bits == 1) ok = SaveTiff1(Bilevel(), 600, path, nullptr);
    if (!ok) state.SkipWithError("write failed");
  }
  Rate(state);
}

void OursBmpRead(benchmark::State& state, bool fresh) {
  const std::u16string path = U16(BmpFile());
  CImage32 kept;
  if (!fresh) Warm(&kept, nullptr, nullptr);
  for (auto _ : state) {
    CImage32 newImage;
    CImage32& c = fresh ? newImage : kept;
    int dpi = 0;
    if (!OpenBitmap24(c, path, &dpi, nullptr)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(c.pixels);
  }
  Rate(state);
}

// Loading by extension opens bitmaps through the reader of every kind.
void OursBmpReadAnyKind(benchmark::State& state) {
  const std::u16string path = U16(BmpFile());
  CImage32 c;
  Warm(&c, nullptr, nullptr);
  for (auto _ : state) {
    if (!OpenBitmapDIB(&c, path)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(c.pixels);
  }
  Rate(state);
}

void OursBmpWrite(benchmark::State& state) {
  const std::u16string path = U16(Folder() + "/ours_out.bmp");
  for (auto _ : state) {
    if (!SaveBitmap24(Colour(), path, 600, nullptr)) state.SkipWithError("write failed");
  }
  Rate(state);
}

// ---- libtiff

#ifdef TAVRIK_HAVE_LIBTIFF
void LibTiffRead(benchmark::State& state, int bits) {
  const std::string path = TiffFile(bits);
  CImage32 c;
  CImage8 g;
  CImage1 b;
  Warm(bits == 24 ? &c : nullptr, bits == 8 ? &g : nullptr, bits == 1 ? &b : nullptr);
  for (auto _ : state) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif) {
      state.SkipWithError("open failed");
      break;
    }
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize(tif)));
    if (bits == 24) c.Resize(int(w), int(h));
    if (bits == 8) g.Resize(int(w), int(h));
    if (bits == 1) b.Resize(int(w), int(h));
    for (uint32_t y = 0; y < h; ++y) {
      if (bits == 8) {
        // The file holds ink as WhiteIsZero: the values go in as they are.
        TIFFReadScanline(tif, g.PixelAddress(0, int(y)), y, 0);
        continue;
      }
      TIFFReadScanline(tif, line.data(), y, 0);
      if (bits == 24) {
        RowRgbToBpp32(line.data(), c.PixelAddress(0, int(y)), int(w));
      } else {
        TIFFReverseBits(line.data(), static_cast<tmsize_t>(line.size()));
        std::memcpy(b.PixelAddressY(int(y)), line.data(), line.size());
      }
    }
    TIFFClose(tif);
    benchmark::DoNotOptimize(c.pixels);
  }
  Rate(state);
}

void LibTiffWrite(benchmark::State& state, int bits) {
  const std::string path = Folder() + "/libtiff_out.tif";
  for (auto _ : state) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) {
      state.SkipWithError("open failed");
      break;
    }
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kSide));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kSide));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits == 24 ? 8 : bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, bits == 24 ? 3 : 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, bits == 24 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // libtiff's own choice of strips, small ones: it buffers a strip before writing.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 600.0);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 600.0);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize(tif)));
    if (bits == 24) {
      CTileRowSource<CImageTile32> rows(Colour());
      for (int y = 0; y < kSide; ++y) {
        RowOverWhiteRgb(reinterpret_cast<const TBpp32*>(rows.Row(y)), line.data(), kSide);
        TIFFWriteScanline(tif, line.data(), uint32_t(y), 0);
      }
    } else if (bits == 8) {
      CTileRowSource<CImageTile8> rows(Grey());
      for (int y = 0; y < kSide; ++y) {
        std::memcpy(line.data(), rows.Row(y), line.size());
        TIFFWriteScanline(tif, line.data(), uint32_t(y), 0);
      }
    } else {
      CTileRowSource<CImageTile1> rows(Bilevel());
      for (int y = 0; y < kSide; ++y) {
        RowBitsMsbFirst(rows.Row(y), line.data(), kSide, false);
        TIFFWriteScanline(tif, line.data(), uint32_t(y), 0);
      }
    }
    TIFFClose(tif);
  }
  Rate(state);
}
#endif

// ---- ImageMagick

#ifdef TAVRIK_HAVE_MAGICK
void MagickBmpRead(benchmark::State& state) {
  const std::string path = BmpFile();
  Magick::Image image;
  for (auto _ : state) {
    image.read(path);
    benchmark::DoNotOptimize(image.columns());
  }
  Rate(state);
}

void MagickBmpWrite(benchmark::State& state) {
  const std::string path = Folder() + "/magick_out.bmp";
  Magick::Image image;
  image.read(BmpFile());
  for (auto _ : state) image.write(path);
  Rate(state);
}
#endif

void Register() {
  auto reg = [](const std::string& name, auto fn) {
    benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
  };
  for (const int bits : {24, 8, 1}) {
    const std::string n = std::to_string(bits);
    reg("Ours/TiffRead" + n, [bits](benchmark::State& s) { OursTiffRead(s, bits); });
    reg("Ours/TiffWrite" + n, [bits](benchmark::State& s) { OursTiffWrite(s, bits); });
#ifdef TAVRIK_HAVE_LIBTIFF
    reg("Peer/TiffRead" + n, [bits](benchmark::State& s) { LibTiffRead(s, bits); });
    reg("Peer/TiffWrite" + n, [bits](benchmark::State& s) { LibTiffWrite(s, bits); });
#endif
  }
  reg("Ours/BmpRead24", [](benchmark::State& s) { OursBmpRead(s, false); });
  reg("Ours/BmpRead24Fresh", [](benchmark::State& s) { OursBmpRead(s, true); });
  reg("Ours/BmpReadAnyKind24", OursBmpReadAnyKind);
  reg("Ours/BmpWrite24", OursBmpWrite);
#ifdef TAVRIK_HAVE_MAGICK
  reg("Peer/BmpRead24", MagickBmpRead);
  reg("Peer/BmpRead24Fresh", MagickBmpRead);
  reg("Peer/BmpReadAnyKind24", MagickBmpRead);
  reg("Peer/BmpWrite24", MagickBmpWrite);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef TAVRIK_HAVE_MAGICK
  Magick::InitializeMagick(*argv);
#endif
  benchmark::Initialize(&argc, argv);
  Register();
  {
    CBestRateReporter table("MPix/s", "Ours", "Peer", "8000 x 8000", "ours MPix/s", "peer MPix/s");
    benchmark::RunSpecifiedBenchmarks(&table);
  }
  std::printf("peers: libtiff for TIFF, ImageMagick (Magick++) for BMP\n");
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
