/*
 * Builds the test dialog from a table of five buttons and keeps testImage at the dialog's size
 * through construction and every resize. Line and Circle draw ink into an 8-bit image of that
 * size, compose it over the checkerboard in testImage and display it. Stroke times a replayed
 * brush stroke on a headless 3000 x 3000 canvas, and the two Leak buttons measure how much memory
 * can be allocated; both write their result to the caption.
 */
#include "app/devtools/form_dev_test.h"

#include <QApplication>
#include <QPushButton>
#include <QResizeEvent>

#include <string>
#include <vector>

#include "app/devtools/dev_test_leak.h"
#include "app/devtools/dev_test_pictures.h"
#include "app/l10n/translate/longest_caption.h"
#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/headless/manga_mobile.h"
#include "engine/headless/stroke_replay.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/show_dialog.h"
#include "engine/util/tick.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"
#include "platform/memory_query.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

TFormDevTest::TFormDevTest(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormDevTest"));
  setWindowTitle(QStringLiteral("Dev Test"));
  resize(500, 393);
  struct TTestButton {
    QPushButton* TFormDevTest::*member;
    const char* name;
    const char* caption;
    int left, top, width;
    void (TFormDevTest::*click)();
  };
  static const TTestButton kButtons[] = {
      {&TFormDevTest::ButtonLine, "ButtonLine", "Line", 8, 8, 53, &TFormDevTest::ButtonLineClick},
      {&TFormDevTest::ButtonCircle, "ButtonCircle", "Circle", 63, 8, 54, &TFormDevTest::ButtonCircleClick},
      {&TFormDevTest::ButtonStroke, "ButtonStroke", "Stroke", 119, 8, 75, &TFormDevTest::ButtonStrokeClick},
      {&TFormDevTest::ButtonLeakPossible, "ButtonLeakPossible", "Leak (Possible)", 8, 39, 93,
       &TFormDevTest::ButtonLeakPossibleClick},
      {&TFormDevTest::ButtonLeakRough, "ButtonLeakRough", "Leak (Rough)", 103, 39, 93,
       &TFormDevTest::ButtonLeakRoughClick},
  };
  std::vector<TDesignedPlace> places;
  for (const TTestButton& b : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setAutoDefault(false);
    // Each button's designed height is its own size hint.
    places.push_back({button, {}, b.left, b.top, b.width, button->sizeHint().height()});
    this->*b.member = button;
    const auto click = b.click;
    connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
  }
  // The buttons stand close together in their rows: one that needs more room for its
  // caption moves its right neighbours along.
  PlaceGrownForCaptions(places);
  // The picture covers the whole dialog, buttons included, starting at its origin.
  testImage.Resize(width(), height());
}

TFormDevTest::~TFormDevTest() = default;

void TFormDevTest::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // testImage keeps the dialog's size; a picture is drawn again only by a button.
  testImage.Resize(width(), height());
}

void TFormDevTest::UpdateView() { testImage.Display(ToViewWindow(this), 0, 0); }

void TFormDevTest::ButtonLineClick() {
  CImage8 ink;
  // If the allocation fails, nothing is drawn and the window keeps its picture.
  if (!ink.Resize(testImage.width, testImage.height)) return;
  // The spans expect ink cleared to 0.
  ink.Fill(TBpp8(0));
  DrawDevTestSpans(ink);
  ComposeDevTestPicture(testImage, ink);
  UpdateView();
}

void TFormDevTest::ButtonCircleClick() {
  CImageTile8 ink;
  // A failed allocation returns the same way.
  if (!ink.Resize(testImage.width, testImage.height)) return;
  DrawDevTestDiscs(ink);
  ComposeDevTestPicture(testImage, ink);
  UpdateView();
}

void TFormDevTest::ButtonStrokeClick() { Stroke(); }

void TFormDevTest::Stroke() {
  const ViewWindow window = ToViewWindow(this);
  CMangaMobile mobile;
  mobile.System->multiThread = true;
  mobile.Engine->checkerBG = false;
  // If the canvas cannot be made, nothing is timed and the caption is left as it was.
  if (!mobile.CanvasNew(3000, 3000)) {
    // Said in a message; the caption keeps showing the last time measured.
    ShowDialog(window, NotEnoughMemoryText(), kDialogWarning, kDialogOk);
    return;
  }
  // A 750 x 750 view at zoom 0.25, centred at (1500, 1500), shows the whole 3000 x 3000 canvas
  // exactly.
  mobile.OnResize(750, 750);
  mobile.View->event->OnZoom(window, 0.25);
  mobile.View->SetViewCenter(1500.0, 1500.0);
  mobile.View->UpdateView(window);
  mobile.Control->BrushNormal()->width = 500.0;
  std::vector<CVector2<double>> points;
  SetStroke(points, 200);
  // Only the replay is timed; building the canvas and its first drawing are not.
  const uint64_t start = NTick();
  // The wait cursor covers only the replay and is restored before the time is read.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DrawStroke(window, mobile, points);
  QApplication::restoreOverrideCursor();
  // The same 32-bit signed reading as the log's elapsed line: a wrapped clock gives a negative
  // count, not a huge one.
  const auto ms = static_cast<int32_t>(static_cast<uint32_t>(NTick() - start));
  setWindowTitle(QStringLiteral("%1 ms").arg(ms));
}

void TFormDevTest::ButtonLeakPossibleClick() { Leak(true); }
void TFormDevTest::ButtonLeakRoughClick() { Leak(false); }

void TFormDevTest::Leak(bool fine) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The currently available physical memory is passed with the flag; Possible passes true, Rough
  // false.
  const int64_t mb = MeasureAllocatableMB(QueryMemoryStatus().AvailPhys, fine);
  QApplication::restoreOverrideCursor();
  setWindowTitle(QStringLiteral("%1 MB").arg(mb));
}

}  // namespace sarn
