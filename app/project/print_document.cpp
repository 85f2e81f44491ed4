/*
 * Prints one document to an IPrintTarget in horizontal bands, and provides the QPrinter target
 * together with helpers that query the printer. PrintDocument_Print scales the document from its
 * dpi to the printer's. When the size changes, it rasterizes the whole page once and stretches it
 * into white bands as wide as the printable area; otherwise it renders print bands of 256 rows
 * straight over white. Bands that come out all white are never sent. CQPrinterTarget opens a
 * full-page QPainter in BeginDoc and draws each band as an RGB32 image; EndDoc, which the
 * destructor also calls, closes it and restores the printer's full-page setting.
 */
#include "app/project/print_document.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/progress_link.h"
#include "engine/document/rasterize_option.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"

namespace sarn {

namespace {

// The number of rows in each band.
constexpr int kBand = 256;
constexpr TBpp32 kWhite{0xFFFFFFFFu};

// Alpha is ignored: a band counts as white only when every pixel's b, g and r are all 255.
bool AllWhite(const CImage32& image) {
  for (int y = 0; y < image.height; ++y) {
    const TBpp32* p = image.PixelAddress(0, y);
    for (int x = 0; x < image.width; ++x)
      if (p[x].b != 255 || p[x].g != 255 || p[x].r != 255) return false;
  }
  return true;
}

void FillWhite(CImage32& image) {
  for (int y = 0; y < image.height; ++y) std::fill_n(image.PixelAddress(0, y), image.width, kWhite);
}

// Reads a pixel from 128 by 128 tiles. A tile that does not exist reads as a zeroed pixel, which
// the stretch skips because its alpha is 0.
TBpp32 TilePixel(const CImageTile32& image, int x, int y) {
  const CImage32* tile = image.TileGet(x / 128, y / 128);
  return tile ? *tile->PixelAddress(x % 128, y % 128) : TBpp32{};
}

// The rendered document stretched to dw x dh at (x, y) of the band, nearest pixel
// with 16.16 fixed-point steps, each pixel laid over the white band by its alpha.
void StretchOverWhite(CImage32& band, const CImageTile32& src, int x, int y, int dw, int dh) {
  if (dw <= 0 || dh <= 0) return;
  // Example: a source 1000 pixels wide drawn into dw 2000 gives stepX 32768, half a source pixel
  // per step, so each source pixel fills two band pixels.
  const int64_t stepX = (int64_t(src.Width()) << 16) / dw;
  const int64_t stepY = (int64_t(src.Height()) << 16) / dh;
  const int x0 = std::max(0, x);
  const int x1 = std::min(band.width, x + dw);
  for (int r = 0; r < band.height; ++r) {
    const int dy = r - y;
    if (dy < 0 || dy >= dh) continue;
    // Clamped to the last source row, so rounding can never read past the picture.
    const int sy = std::min(src.Height() - 1, static_cast<int>((dy * stepY) >> 16));
    TBpp32* out = band.PixelAddress(0, r);
    for (int cx = x0; cx < x1; ++cx) {
      const int sx = std::min(src.Width() - 1, static_cast<int>(((cx - x) * stepX) >> 16));
      const TBpp32 c = TilePixel(src, sx, sy);
      const int a = c.a;
      if (a == 0) continue;
      // Each channel is blended over white with rounding. For example, v 0 at alpha 128 gives (0 +
      // 255*127 + 127) / 255 = 127.
      auto over = [a](int v) { return static_cast<uint8_t>((v * a + 255 * (255 - a) + 127) / 255); };
      out[cx] = TBpp32(over(c.b), over(c.g), over(c.r), 255);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- the page

int PrintDocument_Print(IPrintTarget& target, CMangaEngine& document, const CPrintOutInfo& info, int position) {
  // Returns the number of bands sent. It returns -1 when any dpi is not positive, when the target
  // does not begin, or when the job does not end cleanly.
  if (document.dpi <= 0 || info.dpiX <= 0 || info.dpiY <= 0) return -1;
  const double scaleX = static_cast<double>(info.dpiX) / document.dpi;
  const double scaleY = static_cast<double>(info.dpiY) / document.dpi;
  // Example: a 4000 by 5000 document at 600 dpi printed at 1200 dpi becomes 8000 by 10000 dots. If
  // the scale is 1, dw and dh equal the document size and the unscaled path runs.
  const int dw = static_cast<int>(document.width * scaleX);
  const int dh = static_cast<int>(document.height * scaleY);
  int x = info.offsetX;
  int y = info.offsetY;
  // Position 1 centres the picture on the paper. Any other value places it at the printable area's
  // offsets.
  if (position == 1) {
    x = info.paperWidth / 2 - dw / 2;
    y = info.paperHeight / 2 - dh / 2;
  }
  CProgressBracket bracket(false);
  if (!target.BeginDoc()) return -1;
  int sent = 0;
  const ProgressCallback progress = bracket.Callback();
  if (dw != document.width || dh != document.height) {
    // The bands cover the printable area; the picture is stretched into them.
    CImageTile32 picture;
    CRasterizeOption option;  // every layer, transparent background
    if (picture.Resize(document.width, document.height) && info.printWidth > 0 && info.printHeight > 0) {
      document.raster->Rasterize(&picture, &option, 0, document.height, progress);
      CImage32 band(info.printWidth, kBand);
      // i runs up to printHeight / kBand inclusive, so a last partial band is still covered. Each
      // band moves the picture up by kBand rows, and x and y are made relative to the printable
      // area.
      for (int i = 0; i <= info.printHeight / kBand; ++i) {
        FillWhite(band);
        StretchOverWhite(band, picture, x - info.offsetX, y - info.offsetY - kBand * i, dw, dh);
        if (AllWhite(band)) continue;
        target.Band(band, info.offsetX, info.offsetY + kBand * i);
        ++sent;
        if (progress) {
          CProgressCallbackInfo p;
          p.type = 2;
          p.count = i;
          progress(p);
        }
      }
    }
  } else {
    // At the same size, the engine renders print band g into a tile over a white background, and
    // the loop ends when RasterizePrint reports no band g.
    CRasterizeOption option;
    option.background = kWhite;
    CImageTile32 tile;
    if (tile.Resize(document.width, kBand)) {
      CImage32 band(document.width, kBand);
      for (int g = 0;; ++g) {
        tile.Clear();
        if (!document.raster->RasterizePrint(&tile, g, &option)) break;
        for (int r = 0; r < kBand; ++r) {
          TBpp32* out = band.PixelAddress(0, r);
          // Copies the tiled band into one continuous image, which is what the target takes.
          for (int c = 0; c < document.width; ++c) out[c] = TilePixel(tile, c, r);
        }
        if (AllWhite(band)) continue;
        target.Band(band, x, y + kBand * g);
        ++sent;
        if (progress) {
          CProgressCallbackInfo p;
          p.type = 2;
          p.count = g + 1;
          progress(p);
        }
      }
    }
  }
  // EndDoc runs even when no band was sent, so the job is always closed.
  const bool finished = target.EndDoc();
  bracket.Close();
  return finished ? sent : -1;
}

// ---------------------------------------------------------------- the printer

CQPrinterTarget::CQPrinterTarget(QPrinter* printer) : printer_(printer) {}

// Ends any open job, so the painter is closed and the printer's full-page setting is restored.
CQPrinterTarget::~CQPrinterTarget() {
  EndDoc();
}

bool CQPrinterTarget::BeginDoc() {
  // Fails when there is no printer or a job is already open. If begin fails, the painter is
  // dropped and fullPage is restored.
  if (!printer_ || painter_) return false;
  // Coordinates from the paper's corner, as the print record measures the offsets.
  fullPage_ = printer_->fullPage();
  printer_->setFullPage(true);
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_)) {
    painter_.reset();
    printer_->setFullPage(fullPage_);
    return false;
  }
  return true;
}

void CQPrinterTarget::Band(const CImage32& band, int x, int y) {
  if (!painter_) return;
  // Wraps the band's pixels without copying them, taking the row stride from the distance between
  // rows 0 and 1. The image is used only for this one draw.
  const QImage image(reinterpret_cast<const uchar*>(band.PixelAddress(0, 0)), band.width, band.height,
                     static_cast<qsizetype>(reinterpret_cast<const uchar*>(band.PixelAddress(0, 1)) -
                                            reinterpret_cast<const uchar*>(band.PixelAddress(0, 0))),
                     QImage::Format_RGB32);
  painter_->drawImage(QPoint(x, y), image);
}

bool CQPrinterTarget::EndDoc() {
  if (!painter_) return false;
  const bool ok = painter_->end();
  painter_.reset();
  printer_->setFullPage(fullPage_);
  // A job counts as done only when the painter ends and the printer reports no error.
  return ok && printer_->printerState() != QPrinter::Error;
}

TPrinterCaps PrinterCapsOf(const QPrinter& printer) {
  TPrinterCaps caps;
  const int dpi = printer.resolution();
  caps.dpiX = dpi;
  caps.dpiY = dpi;
  // From millimetres, truncated as a printer driver counts whole dots: A4 at 600 dpi
  // is 4960 pixels wide.
  const QPageLayout layout = printer.pageLayout();
  const QRectF full = layout.fullRect(QPageLayout::Millimeter);
  const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
  // The small epsilon stops a value that should be a whole number of dots from dropping one below
  // it through floating-point error.
  auto dots = [dpi](double mm) { return static_cast<int32_t>(mm / 25.4 * dpi + 1e-6); };
  caps.paperWidth = dots(full.width());
  caps.paperHeight = dots(full.height());
  // The offsets are the printable area's margins from the paper's edge, in dots.
  caps.offsetX = dots(paint.left() - full.left());
  caps.offsetY = dots(paint.top() - full.top());
  return caps;
}

bool PrinterAvailable(const QPrinter& printer) {
  // PDF output is usable once it has a file name; a real printer must be valid and have a name.
  if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
  return printer.isValid() && !printer.printerName().isEmpty();
}

QString PrinterNameOf(const QPrinter& printer) {
  // For PDF output, the name shown is the output file's name without its folder.
  if (printer.outputFormat() == QPrinter::PdfFormat) return QFileInfo(printer.outputFileName()).fileName();
  return printer.printerName();
}

// A single high-resolution printer, created on first use and shared by every caller for the rest
// of the program.
QPrinter& SharedPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

}  // namespace sarn
