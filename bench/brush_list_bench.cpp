// The brush palette under load. One pointer move (OnMouseMove, then UpdateView of
// the whole list) over a list 212 x 800 pixels holding 500 brushes in 20 open
// groups; beside it, Qt's QListView paints the same rows (swatch, width, name)
// through a delegate into an image of the same size. And one size step of a bitmap
// brush whose tip is a 2048 x 2048 PNG (the step makes the brush current again,
// which reloads its tips), beside libpng decoding that PNG once.
//
// Wanted: the move within 2 ms and no slower than the QListView painting; the size
// step at least 20 times faster than the decode.

#include <benchmark/benchmark.h>
#include <png.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/brush/stroke_material_multi.h"
#include "engine/imageio/png_encoder.h"
#include "engine/palettes/brush_folders.h"
#include "engine/palettes/brush_size_list.h"
#include "engine/palettes/manga_brush_list_view.h"
#include "engine/util/code_page.h"

namespace sarn {
namespace {

// Size of the list image in pixels; the QListView case uses the same size for its target image.
constexpr int kListW = 212;
constexpr int kListH = 800;
constexpr int kBrushes = 500;
constexpr int kGroups = 20;

// Brush i goes to group i % 21, and remainder 20 means no group (-1). For example, 20 and 41 are
// ungrouped, 21 goes to group 0 and 45 to group 3. This gives groups 0 to 16 24 brushes each,
// groups 17 to 19 23 each, and 23 ungrouped brushes. The first argument of SetStatus cycles from 1
// to 300.
std::vector<CBrushInfo> MakeBrushes() {
  std::vector<CBrushInfo> list(kBrushes);
  for (int i = 0; i < kBrushes; ++i) {
    list[i].name = u"Brush " + utf8_to_unicode(std::to_string(i));
    list[i].group = i % (kGroups + 1) == kGroups ? -1 : i % (kGroups + 1);
    list[i].SetStatus(1 + i % 300, true, false, 0);
  }
  return list;
}

// Everything up to the loop is setup and is not timed. The groups are pushed after Initialize and
// before OnResize, so the resize lays out the full grouped list. The scroll bar position is set
// last.
void BM_BrushListMove(benchmark::State& state) {
  std::vector<CBrushInfo> brushes = MakeBrushes();
  TScrollBarState bar;
  CMangaBrushListView view;
  view.Initialize(&bar, 0, &brushes);
  for (int g = 0; g < kGroups; ++g)
    view.groups.push_back({true, u"Group " + utf8_to_unicode(std::to_string(g))});
  view.OnResize(kListW, kListH, 170, 64);
  view.SetActiveIndex(3);
  bar.position = 2000;
  int y = 0;
  for (auto _ : state) {
    view.OnMouseMove(100, y, kButtonLeft);
    view.UpdateView(false);
    // Stepping by 7 and wrapping at 800 (0, 7, … 798, then 5) moves the pointer over a different
    // row on most iterations, so it does not keep hovering the same one.
    y = (y + 7) % kListH;
    benchmark::DoNotOptimize(view.image.PixelAddress(0, 0));
  }
  // Runs after the timed loop. QImage only wraps the view's pixels with a stride of 4 bytes a
  // pixel, so the view must still be alive while it is saved.
  if (const char* dir = std::getenv("BRUSH_LIST_BENCH_SHOTS")) {
    QImage shot(reinterpret_cast<const uchar*>(view.image.PixelAddress(0, 0)), kListW, kListH, kListW * 4,
                QImage::Format_ARGB32);
    shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/brush_list.png"));
  }
}
// MinTime makes each benchmark run for at least a second of iterations, and UseRealTime reports
// wall-clock time.
BENCHMARK(BM_BrushListMove)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Every row is 20 pixels high. Group headers, marked by UserRole + 1, draw a grey bar with a
// triangle and the group name. Brush rows are indented by 20 and draw a swatch, the width (from
// UserRole) at 22 and the name at 54. A hovered brush row gets a translucent tint.
class CRowDelegate : public QStyledItemDelegate {
 public:
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(kListW, 20); }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    const bool group = index.data(Qt::UserRole + 1).toBool();
    if (group) {
      p->fillRect(r, QColor(0xDB, 0xDB, 0xDB));
      p->setRenderHint(QPainter::Antialiasing);
      p->setBrush(Qt::black);
      p->setPen(Qt::NoPen);
      const QPointF tri[3] = {QPointF(r.left() + 5, r.top() + 7), QPointF(r.left() + 15, r.top() + 7),
                              QPointF(r.left() + 10, r.top() + 14)};
      p->drawPolygon(tri, 3);
      p->setRenderHint(QPainter::Antialiasing, false);
      p->setPen(QColor(0x80, 0x80, 0x80));
      p->drawRect(r.adjusted(0, 0, -1, 0));
      p->setPen(Qt::black);
      p->drawText(r.left() + 24, r.top() + 15, index.data().toString());
      return;
    }
    const QRect row = r.adjusted(20, 0, 0, 0);
    p->fillRect(row, Qt::white);
    if (option.state & QStyle::State_MouseOver) p->fillRect(row, QColor(128, 196, 247, 24));
    p->setPen(QColor(0x80, 0x80, 0x80));
    p->drawRect(row.adjusted(0, 0, -1, 0));
    p->fillRect(row.left() + 3, row.top() + 3, 14, 14, QColor(0x30, 0x30, 0x30));
    p->setPen(Qt::black);
    p->drawText(row.left() + 22, row.top() + 15, index.data(Qt::UserRole).toString());
    p->drawText(row.left() + 54, row.top() + 15, index.data().toString());
  }
};

// Each pass adds a group header and then that group's brushes. The last pass (g == kGroups) adds
// the ungrouped brushes with no header. This gives the same order as the grouped list.
void BM_QListViewPaint(benchmark::State& state) {
  std::vector<CBrushInfo> brushes = MakeBrushes();
  QStandardItemModel model;
  for (int g = 0; g <= kGroups; ++g) {
    if (g < kGroups) {
      auto* item = new QStandardItem(QStringLiteral("Group %1 [24]").arg(g));
      item->setData(true, Qt::UserRole + 1);
      model.appendRow(item);
    }
    for (const CBrushInfo& b : brushes) {
      if (b.group != (g < kGroups ? g : -1)) continue;
      auto* item = new QStandardItem(QString::fromStdU16String(b.name));
      item->setData(QString::number(static_cast<int>(b.width)), Qt::UserRole);
      model.appendRow(item);
    }
  }
  CRowDelegate delegate;
  QListView view;
  view.setModel(&model);
  view.setItemDelegate(&delegate);
  view.setUniformItemSizes(true);
  view.resize(kListW + 17, kListH);
  view.show();
  // Events are processed and the layout is forced before scrollTo, so the scroll position is based
  // on real row positions.
  QCoreApplication::processEvents();
  view.doItemsLayout();
  view.scrollTo(model.index(100, 0));
  QImage target(kListW, kListH, QImage::Format_ARGB32_Premultiplied);
  // Only rendering the viewport into the image is timed; the model and layout are left unchanged.
  for (auto _ : state) {
    view.viewport()->render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
  if (const char* dir = std::getenv("BRUSH_LIST_BENCH_SHOTS"))
    target.save(QString::fromLocal8Bit(dir) + "/qlistview_brushes.png");
}
BENCHMARK(BM_QListViewPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// A 2048 x 2048 tip with some structure, written once.
std::string TipPath() {
  // The static lambda writes the file once per process, and every later call returns the same
  // path. The file is left in the temp directory afterwards.
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "brush_list_bench_tip.png").string();
    CImage32 image;
    image.Resize(2048, 2048);
    for (int y = 0; y < 2048; ++y)
      for (int x = 0; x < 2048; ++x)
        *image.PixelAddressNC(x, y) = TBpp32(static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x), 0,
                                             static_cast<uint8_t>((x * y) >> 10));
    std::vector<uint8_t> bytes;
    EncodePng32(image, true, 0, &bytes);
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before any benchmark reads it.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
  }();
  return path;
}

// What the palette does on each size step of a bitmap brush: the next listed size,
// then the brush made current again, its tips asked for by path.
void BM_BitmapBrushSizeStep(benchmark::State& state) {
  const std::u16string path = utf8_to_unicode(TipPath());
  std::vector<double> sizes;
  InitSizeList(sizes);
  CStrokeMaterialMulti material;
  CBitmapTipLoader loader;
  // The first load happens before timing, so each timed iteration is a reload of a tip that has
  // already been loaded once.
  loader.Load(&material, path);
  CBrushInfo brush;
  brush.SetBitmap();
  bool up = true;
  for (auto _ : state) {
    brush.width = StepBrushSize(sizes, brush.width, up);
    // The direction reverses once the width reaches 2000 or drops to 1 or below, so the size keeps
    // bouncing between the two ends.
    if (brush.width >= 2000 || brush.width <= 1) up = !up;
    brush.ForceR();
    benchmark::DoNotOptimize(loader.Load(&material, path));
  }
}
BENCHMARK(BM_BitmapBrushSizeStep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_LibpngDecode(benchmark::State& state) {
  const std::string path = TipPath();
  std::vector<uint8_t> pixels;
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) state.SkipWithError("libpng");
    // The format is set after begin_read and before PNG_IMAGE_SIZE, because the buffer size
    // depends on the output format chosen here.
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Keeps the per-iteration real time (in the benchmarks' millisecond unit) of each plain run, keyed
// by function name. Aggregate rows are ignored, and a later run of the same name overwrites an
// earlier one.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) ms[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
};

// Prints a over b, for example 3.0 ms / 1.5 ms = 2.00. It prints nothing if either time is missing
// or b is not positive.
void PrintRatio(const char* what, const std::map<std::string, double>& ms, const char* a, const char* b) {
  auto ia = ms.find(a);
  auto ib = ms.find(b);
  if (ia == ms.end() || ib == ms.end() || ib->second <= 0.0) return;
  std::printf("%s: %.4f ms / %.4f ms = %.2f\n", what, ia->second, ib->second, ia->second / ib->second);
}

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  // The offscreen platform lets the Qt benchmark run without a display, but a value already set by
  // the caller is kept. The QApplication must exist before the QListView benchmark creates its
  // widgets.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  sarn::CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratios\n");
  sarn::PrintRatio("  QListView painting / brush list move (at least 1)", reporter.ms, "BM_QListViewPaint",
                   "BM_BrushListMove");
  sarn::PrintRatio("  libpng decode / bitmap brush size step (at least 20)", reporter.ms, "BM_LibpngDecode",
                   "BM_BitmapBrushSizeStep");
  auto it = reporter.ms.find("BM_BrushListMove");
  // The move is printed as an absolute time as well, to compare with its 2 ms goal.
  if (it != reporter.ms.end()) std::printf("  brush list move: %.3f ms (at most 2)\n", it->second);
  benchmark::Shutdown();
  return 0;
}
