// The navigator follows the page through the main window: undoing a filter shows the
// page as it was before the filter, redoing it the filtered one; the transform panel's
// Cancel shows the layer whole again, in the navigator and the layer palette alike; a
// hand move by key ends with the view timings in the debug log.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/layers/form_layer.h"
#include "app/shell/canvas_host_link.h"
#include "app/shell/main_form.h"
#include "app/shell/main_menu_state.h"
#include "app/shell/palette_host_link.h"
#include "app/shell/palettes.h"
#include "engine/devtools/debug_log.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/palettes/manga_view_layer.h"
#include "engine/view/manga_view_floating.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

std::vector<uint32_t> Pixels(const CImageViewWin32& d) {
  std::vector<uint32_t> out;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) out.push_back(d.PixelGet(x, y).Word());
  return out;
}
std::vector<uint32_t> Shown(const TFormNavi* navi) { return Pixels(navi->view.display); }
// How many pixels two pictures of one size differ in.
size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

class CRecordingLog final : public IDebugLog {
 public:
  bool Visible() const override { return true; }
  void PushString(const std::u16string& line) override { lines.push_back(line); }
  void UpdateLabel(const std::u16string&) override {}
  std::vector<std::u16string> lines;
  int Timings() const {
    int n = 0;
    for (const std::u16string& l : lines) n += l.rfind(u"res tmp ", 0) == 0;
    return n;
  }
};

class NavigatorRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    form_ = std::make_unique<TMainForm>();
    form_->show();
    canvasHost_ = std::make_unique<CShellCanvasHost>(form_.get());
    canvasHost_->Install();
    paletteHost_ = std::make_unique<CShellPaletteHost>(form_.get());
    palettes_ = std::make_unique<CPalettes>(paletteHost_.get(), form_.get());
    form_->SetPalettes(palettes_.get());
    child_ = form_->CreateDocument(120, 80, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    ASSERT_NE(child_, nullptr);
    form_->MDIArea()->setActiveSubWindow(child_);
    child_->viewReady = true;
    QApplication::processEvents();
  }
  void TearDown() override {
    form_->SetPalettes(nullptr);
    palettes_.reset();
    paletteHost_.reset();
    canvasHost_.reset();
    form_->close();
    form_.reset();
  }
  void Run(const char* item) {
    UpdateMenuState(*form_, QString::fromLatin1(item).startsWith(QLatin1String("Edit")) ? QStringLiteral("EditItem")
                                                                                         : QStringLiteral("FilterItem"));
    QAction* a = form_->Item(QString::fromLatin1(item));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled()) << item;
    a->trigger();
  }
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<CShellCanvasHost> canvasHost_;
  std::unique_ptr<CShellPaletteHost> paletteHost_;
  std::unique_ptr<CPalettes> palettes_;
  TMDIChild* child_ = nullptr;
};

TEST_F(NavigatorRefreshTest, UndoAndRedoOfAFilterShowThePageAsItIs) {
  // A coloured patch for the filter to turn grey.
  CMangaLayer* layer = child_->Engine()->ActiveLayer();
  for (int y = 10; y < 70; ++y)
    for (int x = 10; x < 110; ++x) layer->img32.PixelSet(x, y, TBpp32(0x20, 0x40, 0xE0, 255));
  layer->OnUpdate();
  child_->view.AddDirty();
  TFormNavi* navi = palettes_->Navi();
  ASSERT_TRUE(navi->isVisible());
  navi->FormResize();
  const std::vector<uint32_t> before = Shown(navi);

  Run("FilterColorMonoYItem");
  // The filtered page reaches the navigator with the idle refresh.
  navi->CheckDirty();
  const std::vector<uint32_t> filtered = Shown(navi);
  ASSERT_NE(filtered, before);

  Run("EditUndoItem");
  EXPECT_EQ(Shown(navi), before);
  Run("EditRedoItem");
  EXPECT_EQ(Shown(navi), filtered);
}

TEST_F(NavigatorRefreshTest, TheTransformPanelsCancelShowsTheLayerWholeAgain) {
  // A dark patch, selected.
  CMangaLayer* layer = child_->Engine()->ActiveLayer();
  CMangaSelect* select = child_->Engine()->ActiveSelect();
  ASSERT_NE(select, nullptr);
  for (int y = 20; y < 60; ++y) {
    for (int x = 30; x < 90; ++x) {
      layer->img32.PixelSet(x, y, TBpp32(0x10, 0x10, 0x10, 255));
      select->mask.PixelSet(x, y, TBpp8(255));
    }
  }
  layer->OnUpdate();
  select->OnUpdate();
  child_->view.AddDirty();
  TFormNavi* navi = palettes_->Navi();
  TFormLayer* layers = palettes_->Layer();
  ASSERT_TRUE(navi->isVisible());
  navi->FormResize();
  form_->FormUpdate(fuLayerView);
  const std::vector<uint32_t> page = Shown(navi);
  const std::vector<uint32_t> row = Pixels(layers->layerView->image);

  // Select > Transform lifts the patch; the box is moved, and a change meanwhile
  // redraws the navigator, which shows the layers without the part that floats.
  form_->BeginTransforming();
  ASSERT_TRUE(child_->transforming);
  child_->view.floating->transformOfsX = 12;
  navi->FormResize();
  form_->FormUpdate(fuLayerView);
  ASSERT_GT(Differing(Shown(navi), page), 0u) << "the navigator does not show the lift";
  ASSERT_GT(Differing(Pixels(layers->layerView->image), row), 0u) << "the layer's thumbnail does not show the lift";

  child_->BitBtnCancel->click();
  ASSERT_FALSE(child_->transforming);
  EXPECT_EQ(Differing(Shown(navi), page), 0u) << "the navigator still shows the layer as the lift cut it";
  EXPECT_EQ(Differing(Pixels(layers->layerView->image), row), 0u) << "the layer palette still shows the cut layer";
}

TEST_F(NavigatorRefreshTest, AHandMoveByKeyEndsWithTheViewTimingsInTheLog) {
  CRecordingLog log;
  SetDebugLog(&log);
  child_->event.keyState = 0;
  child_->FormKeyUp(0x41);
  EXPECT_EQ(log.Timings(), 0);
  // The space bar held: the hand.
  child_->event.keyState = 1;
  child_->FormKeyUp(0x20);
  EXPECT_EQ(log.Timings(), 1);
  SetDebugLog(nullptr);
}

}  // namespace
}  // namespace sarn
