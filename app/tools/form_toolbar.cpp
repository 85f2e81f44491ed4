/*
 * Loads the 26 tool icons from Qt resources, converts each with MakeAlphaImage and paints them
 * into an off-screen canvas as a grid `columns` wide with a one-pixel border, marking the active
 * tool with a focus frame and the hovered one at half weight. paintEvent only copies that canvas.
 * A left press maps the point to a tool number and goes through SetActiveTool. SetActiveTool
 * changes the host's tool state and the selection-pen flag, repaints, and then calls
 * onToolChanged. Each use of Host() is checked, so a null host leaves the tool state alone.
 */
#include "app/tools/form_toolbar.h"

#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "app/canvas/mdi_child.h"
#include "app/l10n/toolbar_str.h"
#include "app/palettes/alpha_image.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_place.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/draw/draw_line.h"
#include "engine/util/system.h"

// Outside the namespace, as the resource initialiser must be.
static void InitToolIconResources() { Q_INIT_RESOURCE(tool_icons); }

namespace sarn {

namespace {

// Height of the status label strip below the icon grid.
constexpr int kStatusHeight = 19;
constexpr uint32_t kFocus = 0xFF316AC5u;

const char* const kIconFiles[kToolIcons] = {
    "00_brush_brush",  "01_brush_erase", "02_brush_dot",      "03_brush_stamp",   "04_fill_rect",
    "05_fill_ellipse", "06_fill_poly",   "07_fill_line",      "08_fill_frame",    "09_fill_frame_rect",
    "10_path_object",  "11_knife",       "12_fill_bucket",    "13_material_grad", "14_text",
    "15_move",         "16_select_rect", "17_select_ellipse", "18_select_poly",   "19_select_nawa",
    "20_select_wand",  "21_select_pen",  "22_view_spoit",     "23_view_ruler",    "24_view_move",
    "25_view_rot",
};

// A picture of the resources, its pixels as they are (red coverage, green grey).
void LoadPicture(const char* name, CImage32* dst) {
  // A missing resource gives a null image: both loops then do nothing and the icon stays all zero.
  const QImage img = QImage(QStringLiteral(":/tool_icons/%1.png").arg(QLatin1String(name)))
                         .convertToFormat(QImage::Format_ARGB32);
  // Larger pictures are cropped to 24 by 24, and smaller ones leave the rest zero.
  dst->Resize(kToolIconSize, kToolIconSize);
  dst->Fill(TBpp32(0u));
  for (int y = 0; y < std::min(img.height(), kToolIconSize); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    // Alpha is forced to full; the header says coverage travels in red and MakeAlphaImage turns it
    // into alpha afterwards.
    for (int x = 0; x < std::min(img.width(), kToolIconSize); ++x)
      dst->PixelSetNC(x, y, TBpp32(static_cast<uint32_t>(line[x]) | 0xFF000000u));
  }
}

void Line(CImageViewWin32* img, double x0, double y0, double x1, double y1, TBpp32 c, uint8_t op) {
  DrawLineAA(img, x0, y0, op, x1, y1, op, c);
}

// The four edges stop two pixels short of each corner of the 24 by 24 box; the corners are then
// filled at weight 128 to round them.
void DrawFocus(CImageViewWin32* img, int x, int y) {
  const TBpp32 c(kFocus);
  Line(img, x + 2, y, x + 21, y, c, 255);
  Line(img, x + 2, y + 23, x + 21, y + 23, c, 255);
  Line(img, x, y + 2, x, y + 21, c, 255);
  Line(img, x + 23, y + 2, x + 23, y + 21, c, 255);
  const int corners[12][2] = {{1, 0},  {0, 1},  {1, 1},  {22, 0},  {23, 1},  {22, 1},
                              {1, 23}, {0, 22}, {1, 22}, {22, 23}, {23, 22}, {22, 22}};
  for (const auto& p : corners) img->PixelSet(x + p[0], y + p[1], c, 128);
}

}  // namespace

TFormToolbar::TFormToolbar(IPaletteHost* host, QWidget* mainWindow)
    : TPaletteForm(host, mainWindow, "ToolWindow", false) {
  setObjectName(QStringLiteral("TFormToolbar"));
  setWindowTitle(QStringLiteral("ツール"));
  setMouseTracking(true);
  StatusBar = new QLabel(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  cursorInside = false;
  iconCount = 0;
  columns = 2;
  hoveredTool = -1;
  InitToolIconResources();
  // Loaded in kIconFiles order, so icon i is tool number i of the tool table.
  for (int i = 0; i < kToolIcons; ++i) {
    LoadPicture(kIconFiles[i], &icons[static_cast<size_t>(i)]);
    MakeAlphaImage(icons[static_cast<size_t>(i)]);
    ++iconCount;
  }
  // A saved placement wins, and the default position is computed only when none is loaded.
  if (!LoadPlacement()) InitWindowPos();
  ResizeCanvas();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormToolbar", this);
  ShowOnceMade();
}

void TFormToolbar::MakeAlphaImage(CImage32& image) { sarn::MakeAlphaImage(image); }

std::u16string TFormToolbar::Str(int id) { return ToolbarStr(id); }
QString TFormToolbar::NStr(int id) { return QString::fromStdU16String(ToolbarStr(id)); }

int TFormToolbar::StatusHeight() const { return kStatusHeight; }

void TFormToolbar::InitWindowPos() {
  IPaletteHost* h = Host();
  if (!h) return;
  const QRect main = h->MainRect();
  // The default spot is chained: navigator from the main window, colour palette from the
  // navigator, tool bar from the colour palette.
  const QRect navi = NaviDefaultRect(main, h->MaxTop(main.top()));
  const QRect color = ColorDefaultRect(navi);
  const int w = columns * kToolIconSize;
  // Rounded-up rows: 26 icons in 2 columns give 13 rows, so w = 48 and hgt = 13 * 24 + 19 = 331.
  const int rows = (iconCount + columns - 1) / columns;
  const int hgt = rows * kToolIconSize + StatusHeight();
  // The outer width counts the frame the window system adds.
  const int frame = frameGeometry().width() - width();
  // The placed rect is the outer size, but the resize is the client size; ResizeCanvas afterwards
  // fixes the final size.
  PlaceAndShow(ToolbarDefaultRect(color, w + std::max(0, frame), hgt));
  resize(w, hgt);
}

void TFormToolbar::ResizeCanvas() {
  const int w = columns * kToolIconSize + 2;
  // Whole rows plus one for a partial row: 26 icons give h = 19 + 13 * 24 + 2 = 333 and w = 50.
  int h = StatusHeight() + (iconCount / columns) * kToolIconSize + 2;
  if (iconCount % columns) h += kToolIconSize;
  setFixedSize(w, h);
  StatusBar->setGeometry(0, h - StatusHeight(), w, StatusHeight());
  // The canvas excludes the status strip, which the label covers.
  canvas.Resize(w, h - StatusHeight());
  UpdateView();
}

void TFormToolbar::SetActiveTool(int index, bool automatic) {
  // An out-of-range number changes nothing and fires no callback.
  if (index < 0 || index >= iconCount) return;
  CMangaSystem* system = Host() ? &Host()->MangaSystem() : nullptr;
  // The flag is cleared before the setter and set again only for the selection-pen tool, so old
  // versus now shows a switch into or out of that tool.
  const bool old = system && system->selectPen;
  if (system) system->selectPen = false;
  ApplyToolSetter(MangaTool(), index);
  if (system && index == kSelectPenTool) system->selectPen = true;
  const bool now = system && system->selectPen;
  TMDIChild* child = Host() ? Host()->AC() : nullptr;
  // Only a real switch, with a canvas window active, costs a redraw. Leaving the pen also
  // optimises the mask and rebuilds its outline under a wait cursor.
  if (now != old && child) {
    if (!now) {
      // The selection pen painted the mask directly: tidy it and redraw its outline.
      CursorHandle cursor = BeginWaitCursor();
      if (CMangaSelect* s = child->Engine()->ActiveSelect()) {
        s->mask.Optimize();
        s->ants.GetRegion(&s->mask);
      }
      EndWaitCursor(cursor);
    }
    child->UpdateViewDirty();
  }
  UpdateControlToolImage(index);
  UpdateView();
  // Only manual picks are remembered, so an automatic switch can be undone back to the user's
  // choice.
  if (!automatic) rememberedTool.Copy(MangaTool());
  if (onToolChanged) onToolChanged(index);
}

void TFormToolbar::UpdateControlToolImage(int index) {
  // The 24-high icon is drawn into 22 rows, so its bottom two rows are cut; a light border at
  // weight 64 follows.
  toolImage.Resize(24, 22);
  toolImage.Fill(TBpp32(0xFFFFFFFFu));
  if (index >= 0 && index < iconCount) toolImage.Blt(0, 0, &icons[static_cast<size_t>(index)], 255);
  const int w = std::max(2, toolImage.width);
  const int h = std::max(2, toolImage.height);
  const TBpp32 black(0xFF000000u);
  Line(&toolImage, 0, 0, w - 1, 0, black, 64);
  Line(&toolImage, 0, h - 1, w - 1, h - 1, black, 64);
  Line(&toolImage, 0, 1, 0, h - 2, black, 64);
  Line(&toolImage, w - 1, 1, w - 1, h - 2, black, 64);
}

void TFormToolbar::UpdateView() {
  // Nothing is drawn while the canvas is at most one pixel wide.
  if (canvas.width <= 1) return;
  const CMangaSystem* system = Host() ? &Host()->MangaSystem() : nullptr;
  canvas.Fill(system ? system->BGColor() : TBpp32(0xFFF0F0F0u));
  // ToolIndex falls back to 0, so a state the table lacks highlights Brush.
  const int active = ToolIndex(MangaTool());
  for (int i = 0; i < iconCount; ++i) {
    // Row-major with a one-pixel inset: with 2 columns, i = 5 lands at x = 25, y = 49.
    const int x = (i % columns) * kToolIconSize + 1;
    const int y = (i / columns) * kToolIconSize + 1;
    canvas.Blt(x, y, &icons[static_cast<size_t>(i)], i == hoveredTool && i != active ? 128 : 255);
    if (i == active) DrawFocus(&canvas, x, y);
  }
  update();
}

void TFormToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, ImageOf(canvas));
}

void TFormToolbar::mousePressEvent(QMouseEvent* event) {
  // While the host cannot end a transform, every press is ignored.
  if (Host() && !Host()->EndTransforming()) return;
  if (event->button() != Qt::LeftButton) return;
  const int index = OnIndex(event->position().toPoint().x(), event->position().toPoint().y());
  if (index >= 0) {
    SetActiveTool(index, false);
    // Only an actual tool hit notifies the host.
    if (Host()) Host()->FormUpdate(0);
  }
}

void TFormToolbar::mouseMoveEvent(QMouseEvent* event) {
  cursorInside = true;
  // -1 when the pointer is off the grid, which clears the hover.
  hoveredTool = OnIndex(event->position().toPoint().x(), event->position().toPoint().y());
  UpdateView();
}

void TFormToolbar::CheckCursorInside() {
  const QPoint p = mapFromGlobal(QCursor::pos());
  const bool inside = rect().contains(p);
  // Only the move from inside to outside clears the hover and repaints; entering is just recorded.
  if (inside != cursorInside && !inside) {
    hoveredTool = -1;
    UpdateView();
  }
  cursorInside = inside;
}

}  // namespace sarn
