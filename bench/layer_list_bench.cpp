// The layer palette's list under the pointer: one pointer move (OnMouseMove, then
// UpdateView of the whole list) over a list 230 x 1000 pixels of a document with
// 1024 layers in folders four deep, every layer with its thumbnail, and the same for
// 64 layers. Beside it, Qt's QListView paints the same rows (thumbnail, eye, two
// lines of text) through a delegate into an image of the same size.
//
// Wanted: the 1024-layer move within 4 ms, at most twice the 64-layer move, and no
// slower than the QListView painting the same rows.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/palettes/manga_view_layer.h"
#include "engine/view/manga_view.h"

namespace sarn {
namespace {

constexpr int kListW = 230;
constexpr int kListH = 1000;
constexpr int kThumb = 36;

// Layers in units of sixteen: four nested folders, three layers in each.
struct TDoc {
  CMangaSystem system;
  std::unique_ptr<CMangaEngine> doc;
  CMangaView view;
  int nextId = 1;

  explicit TDoc(int layers) {
    doc = std::make_unique<CMangaEngine>(nullptr, &system);
    doc->Initialize(256, 256);
    doc->layers.clear();
    while (doc->layers.Count() + 16 <= layers) Emit(-1, 0);
    doc->SetActive(doc->layers.Count() / 2);
    view.Initialize(doc.get());
  }

  CMangaLayer* Add(TLayerType type, int id, int parent) {
    CMangaLayer* l = doc->layers.add(nullptr);
    l->core = doc.get();
    l->Initialize(256, 256);
    l->type = type;
    l->id = id;
    l->parentId = parent;
    const std::string number = std::to_string(id);
    l->name = u"Layer " + std::u16string(number.begin(), number.end());
    l->thumb32.Resize(kThumb, kThumb);
    l->thumb32.Fill(TBpp32(static_cast<uint8_t>(id * 7), 80, 160, 255));
    l->thumb8.Resize(kThumb, kThumb);
    l->thumb8.Fill(TBpp8(static_cast<uint8_t>(id * 13)));
    if (type == kLayerFolder) l->mode = kModeThrough;
    return l;
  }

  // The children sit directly below their folder in the table.
  void Emit(int parent, int depth) {
    const int folder = nextId++;
    for (int i = 0; i < 3; ++i) Add(i == 1 ? kLayer8bpp : kLayer32bpp, nextId++, folder);
    if (depth < 3) Emit(folder, depth + 1);
    Add(kLayerFolder, folder, parent);
  }
};

void Move(benchmark::State& state, int layers) {
  TDoc d(layers);
  TScrollBarState bar;
  CMangaViewLayer list;
  list.Initialize(&bar, 0);
  list.OnResize(&d.view, kListW, kListH);
  int y = 0;
  for (auto _ : state) {
    list.OnMouseMove(&d.view, 150, y);
    list.UpdateView(&d.view);
    y = (y + 7) % kListH;
    benchmark::DoNotOptimize(list.image.PixelAddress(0, 0));
  }
  if (const char* dir = std::getenv("LAYER_LIST_BENCH_SHOTS")) {
    QImage shot(reinterpret_cast<const uchar*>(list.image.PixelAddress(0, 0)), kListW, kListH, kListW * 4,
                QImage::Format_ARGB32);
    shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/list%1.png").arg(layers));
  }
}

void BM_LayerListMove1024(benchmark::State& state) { Move(state, 1024); }
void BM_LayerListMove64(benchmark::State& state) { Move(state, 64); }
BENCHMARK(BM_LayerListMove1024)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_LayerListMove64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The same row picture drawn by Qt: a white row with the eye, the thumbnail, the name
// with its opacity and the blend mode, framed.
class CRowDelegate : public QStyledItemDelegate {
 public:
  std::vector<QImage>* thumbs = nullptr;
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(kListW, 40); }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    const int indent = index.data(Qt::UserRole).toInt() * 20;
    p->fillRect(r, QColor(128, 128, 128));
    const QRect row = r.adjusted(indent, 0, 0, 0);
    p->fillRect(row, Qt::white);
    if (option.state & QStyle::State_MouseOver)
      p->fillRect(row.adjusted(20, 0, 0, 0), QColor(128, 196, 247, 24));
    p->setRenderHint(QPainter::Antialiasing);
    p->setBrush(QColor(0, 0, 0, 64));
    p->setPen(Qt::NoPen);
    p->drawEllipse(QPointF(row.left() + 10, row.top() + 20), 5, 5);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(QColor(0, 0, 0, 128));
    p->drawRect(row.left(), row.top(), 19, 39);
    p->drawImage(row.left() + 38, row.top() + 2, (*thumbs)[static_cast<size_t>(index.row())]);
    p->setPen(Qt::black);
    p->drawText(row.left() + 86, row.top() + 6 + 13, index.data().toString());
    p->drawText(row.left() + 104, row.top() + 25 + 11, QStringLiteral("Normal 256KB"));
    p->drawRect(row.adjusted(0, 0, -1, -1));
  }
};

void BM_QListViewPaint(benchmark::State& state) {
  TDoc d(1024);
  std::vector<CMangaLayer*> rows;
  std::vector<int> indexes;
  CMangaViewLayer::LayerList(&d.view, rows, indexes);
  QStandardItemModel model;
  std::vector<QImage> thumbs;
  for (int p = static_cast<int>(rows.size()) - 1; p >= 0; --p) {
    const CMangaLayer* l = rows[static_cast<size_t>(p)];
    auto* item = new QStandardItem(QString::fromStdU16String(l->name) + QStringLiteral(" [100%]"));
    bool clipped = false;
    item->setData(d.doc->LayerIndent(indexes[static_cast<size_t>(p)], &clipped), Qt::UserRole);
    model.appendRow(item);
    thumbs.push_back(QImage(kThumb, kThumb, QImage::Format_ARGB32));
    thumbs.back().fill(QColor(l->id * 7 % 256, 80, 160));
  }
  CRowDelegate delegate;
  delegate.thumbs = &thumbs;
  QListView view;
  view.setModel(&model);
  view.setItemDelegate(&delegate);
  view.setUniformItemSizes(true);
  view.resize(kListW + 17, kListH);
  view.show();
  QCoreApplication::processEvents();
  view.doItemsLayout();
  // The pointer over a row, as in the list's case.
  view.scrollTo(model.index(3, 0));
  QImage target(kListW, kListH, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    view.viewport()->render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
  // To look at what both sides drew: LAYER_LIST_BENCH_SHOTS=folder.
  if (const char* dir = std::getenv("LAYER_LIST_BENCH_SHOTS"))
    target.save(QString::fromLocal8Bit(dir) + "/qlistview.png");
}
BENCHMARK(BM_QListViewPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) ms[r.run_name.function_name] = r.GetAdjustedRealTime();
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
  // Qt draws the peer's rows and the list's text without a display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  sarn::CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratios\n");
  sarn::PrintRatio("  1024-layer move / 64-layer move (at most 2)", reporter.ms, "BM_LayerListMove1024",
                   "BM_LayerListMove64");
  sarn::PrintRatio("  QListView painting / 1024-layer move (at least 1)", reporter.ms, "BM_QListViewPaint",
                   "BM_LayerListMove1024");
  auto it = reporter.ms.find("BM_LayerListMove1024");
  if (it != reporter.ms.end()) std::printf("  1024-layer move: %.3f ms (at most 4)\n", it->second);
  benchmark::Shutdown();
  return 0;
}
