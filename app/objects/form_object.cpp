/*
 * Builds and runs the object palette: a menu bar, a vertical scroll bar and a list area whose
 * pixels come from a CMangaViewObject. Pointer events from the list area go to the list object.
 * The flags it returns are passed to the host's FormUpdate before the area repaints. The scroll
 * position lives in barState, which is shared with the list object and saved into the active
 * layer's objectScroll. The vector clipboard names each canvas window by a serial kept as a Qt
 * property, so copy, cut and paste can match blocks to open canvases.
 */
#include "app/objects/form_object.h"
#include "app/objects/object_commands.h"

#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QVariant>

#include <algorithm>
#include <atomic>

#include "app/canvas/mdi_child.h"
#include "app/l10n/object_str.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/objects/object_prop_dispatch.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_links.h"
#include "app/palettes/palette_place.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/draw/dither.h"
#include "engine/palettes/manga_view_layer.h"
#include "engine/util/system.h"
#include "engine/view/manga_view.h"
#include "platform/qt/key_map.h"
#include "platform/qt/qt_text.h"

// Outside the namespace, as the resource initialiser must be.
static void InitObjectIconResources() { Q_INIT_RESOURCE(object_icons); }

namespace sarn {

namespace {

constexpr const char* kSection = "ObjectWindow";
constexpr int kMenuHeight = 20;
constexpr int kScrollWidth = 17;
constexpr int kAutoScrollStep = 20;
// Halftone line counts in the popup menu's order; lineItems[i] always pairs with kLines[i].
constexpr int kLines[8] = {80, 70, 60, 50, 40, 30, 20, 10};
// Resource file names, one per icon slot of the list; the slot number is the array index.
const char* const kIconFiles[CMangaViewObject::kIcons] = {
    "00_text", "01_rect", "02_polygon", "03_ellipse", "04_image",     "05_stroke",
    "06_frame", "07_line", "08_comic",  "09_3d",      "10_frame_rect",
};
// The property that carries a canvas window's number for the clipboard.
constexpr const char* kCanvasSerial = "vectorClipSerial";


}  // namespace

TFormObject::TFormObject(IPaletteHost* host, QWidget* mainWindow, CPaletteLinks* links)
    : TPaletteForm(host, mainWindow, kSection, true), links_(links) {
  setObjectName(QStringLiteral("TFormObject"));
  setWindowTitle(Q(ObjectStr(0)));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  resize(204, 350);
  FormCreate();
}

TFormObject::~TFormObject() = default;

void TFormObject::FormCreate() {
  MakeMenus();
  ScrollBarY = new QScrollBar(Qt::Vertical, this);
  ScrollBarY->setObjectName(QStringLiteral("ScrollBarY"));
  ScrollBarY->setEnabled(false);
  ScrollBarY->setPageStep(0);
  TEngineListHandlers list;
  // ListArea is made before objectList, so the image callback returns null until the list exists.
  list.image = [this]() -> CImage32* { return objectList ? &objectList->view : nullptr; };
  list.press = [this](int x, int y, int b) { FormMouseDown(x, y, b); };
  list.move = [this](int x, int y) { FormMouseMove(x, y); };
  list.release = [this](int x, int y, int b, QPoint global) { FormMouseUp(x, y, b, global); };
  list.doubleClick = [this] { FormDblClick(); };
  list.leave = [this] { CheckCursorInside(); };
  ListArea = new TEngineListArea(this, std::move(list));

  objectList = std::make_unique<CMangaViewObject>();
  // The list object works on the same barState that the Qt scroll bar is later synced from.
  objectList->Initialize(&barState);
  // Dragging the bar moves the list and saves the new position on the active layer before
  // redrawing.
  connect(ScrollBarY, &QScrollBar::valueChanged, this, [this](int v) {
    barState.position = v;
    StoreScrollPos();
    UpdateView();
  });

  // A saved placement wins; otherwise the palette is placed from the layer palette's default
  // rectangle.
  if (!LoadPlacement()) InitWindowPos();
  LoadIcons();
  for (int slot = 0; slot < CMangaViewObject::kIcons; ++slot)
    objectList->SetLayerIcon(&typeIcons[static_cast<size_t>(slot)], slot);
  // The palette starts with no vector block held.
  ClearVectorClipboard();
  RegisterTranslatedWindow("FormObject", this);
  // The property dialogs are made with the palette, before the translation pass.
  Dialogs();
  ShowOnceMade();
  // Once shown: the list takes its size for a visible window only.
  FormResize();
}

void TFormObject::MakeMenus() {
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  MainMenu->setNativeMenuBar(false);
  ObjectItem = MainMenu->addMenu(QStringLiteral("オブジェクト(&O)"));
  ObjectItem->setObjectName(QStringLiteral("ObjectItem"));
  SelectItem = MainMenu->addMenu(QStringLiteral("選択(&S)"));
  SelectItem->setObjectName(QStringLiteral("SelectItem"));
  Commands = new CObjectCommands(this);
  Commands->MakeMenus(ObjectItem, SelectItem);
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  // Eight checkable items, one per line count; triggering one sets that count on the halftone
  // dither.
  for (size_t i = 0; i < lineItems.size(); ++i) {
    const int lines = kLines[i];
    QAction* a = PopupMenu->addAction(QStringLiteral("%1L").arg(lines));
    a->setObjectName(QStringLiteral("L%1Item").arg(lines));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, lines] { SetHalftoneLine(lines); });
    lineItems[i] = a;
  }
}

void TFormObject::LoadIcons() {
  InitObjectIconResources();
  for (int slot = 0; slot < CMangaViewObject::kIcons; ++slot) {
    CImage32& icon = typeIcons[static_cast<size_t>(slot)];
    // Each icon starts as a 12x12 opaque white square. The PNG is copied over it, clipped to 12 px
    // and with alpha forced to opaque, so an unreadable file leaves the slot white.
    icon.Resize(12, 12);
    icon.Fill(TBpp32(0xFFFFFFFFu));
    const QImage img = QImage(QStringLiteral(":/object_icons/%1.png").arg(QLatin1String(kIconFiles[slot])))
                           .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < std::min(img.height(), 12); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < std::min(img.width(), 12); ++x)
        icon.PixelSetNC(x, y, TBpp32(static_cast<uint32_t>(line[x]) | 0xFF000000u));
    }
  }
}

// Null when there is no host; ActView adds a further null check for a missing canvas.
TMDIChild* TFormObject::AC() const { return Host() ? Host()->AC() : nullptr; }
CMangaView* TFormObject::ActView() const { return AC() ? &AC()->view : nullptr; }

void TFormObject::InitWindowPos() {
  IPaletteHost* h = Host();
  if (!h) return;
  const QRect main = h->MainRect();
  // The object palette's default spot is derived from the layer palette's default rectangle. That
  // rectangle is first moved to the layer palette's actual left edge when the links report it.
  QRect layer = LayerDefaultRect(main, h->MaxTop(LayerDefaultTopWanted(main, h->MainStatusBarHeight())));
  int left = 0;
  if (links_ && links_->LayerPaletteLeft(&left)) layer.moveLeft(left);
  PlaceAndShow(ObjectDefaultRect(layer, h->MaxTop(ObjectDefaultTopWanted(main, h->MainStatusBarHeight()))));
}

void TFormObject::resizeEvent(QResizeEvent* event) {
  TPaletteForm::resizeEvent(event);
  FormResize();
}

void TFormObject::showEvent(QShowEvent* event) {
  TPaletteForm::showEvent(event);
  FormResize();
}

void TFormObject::FormResize() {
  if (!objectList) return;
  const int w = width();
  const int h = height();
  // As tall as its font needs: a Chinese or Japanese face is taller than the
  // design's 20 px, and a menu bar hides whatever does not fit behind its arrow.
  const int menuH = std::max(kMenuHeight, MainMenu->sizeHint().height());
  MainMenu->setGeometry(0, 0, w, menuH);
  // Kept at least 1 px, so a window shorter than the menu still gives the list a valid height.
  const int listH = std::max(1, h - menuH);
  ScrollBarY->setGeometry(w - kScrollWidth, menuH, kScrollWidth, listH);
  // One pixel column is left between the list and the scroll bar.
  const int listW = std::max(1, w - 1 - kScrollWidth);
  ListArea->setGeometry(0, menuH, listW, listH);
  // A hidden window only gets its geometry. showEvent calls this again, so the list is sized once
  // it is visible.
  if (!isVisible()) return;
  // The order matters: barState is prepared, the list resizes against it, and only then is the Qt
  // bar copied from the result.
  ForceScrollBar(&barState);
  objectList->OnResize(ActView(), listW, listH);
  ApplyScrollBarState(ScrollBarY, barState);
  ListArea->update();
  UpdateControl();
}

void TFormObject::UpdateView() {
  if (!objectList || !isVisible()) return;
  objectList->UpdateView(ActView());
  ListArea->update();
  UpdateControl();
}

void TFormObject::UpdateControl() {
  int id = -1;
  // viewKind chooses the title text. Value 1 gives text 2 and enables both menus; 0 and -1 give
  // texts 1 and 0 with the menus disabled. Any other value changes nothing.
  switch (objectList->viewKind) {
    case 1:
      id = 2;
      break;
    case 0:
      id = 1;
      break;
    case -1:
      id = 0;
      break;
    default:
      return;
  }
  setWindowTitle(Q(ObjectStr(id)));
  ObjectItem->setEnabled(id == 2);
  SelectItem->setEnabled(id == 2);
  ObjectItem->menuAction()->setEnabled(id == 2);
  SelectItem->menuAction()->setEnabled(id == 2);
}

void TFormObject::Refresh(TMDIChild* canvas, CMangaLayer* layer) {
  if (layer) layer->UpdateNavi();
  if (canvas) canvas->UpdateViewDirty();
  if (links_) {
    links_->NaviFormResize();
    links_->LayerUpdateView();
  }
  FormResize();
}

void TFormObject::StoreScrollPos() {
  // Nothing is saved when there is no canvas or no active layer.
  if (TMDIChild* c = AC())
    if (CMangaLayer* layer = c->Engine()->ActiveLayer()) layer->objectScroll = barState.position;
}

// ---------------------------------------------------------------- pointer

void TFormObject::FormMouseDown(int x, int y, int button) {
  // A press is ignored while the host cannot end a transform that is in progress.
  if (Host() && !Host()->EndTransforming()) return;
  const int flags = objectList->OnMouseDown(ActView(), x, y, button == kButtonLeft);
  if (Host()) Host()->FormUpdate(flags);
  ListArea->update();
  UpdateControl();
}

void TFormObject::FormMouseMove(int x, int y) {
  const int flags = objectList->OnMouseMove(ActView(), x, y);
  if (Host()) Host()->FormUpdate(flags);
  cursorInside = true;
  ListArea->update();
}

void TFormObject::FormMouseUp(int x, int y, int button, QPoint global) {
  TMDIChild* c = AC();
  // The canvas's undo list goes with the release so it can record an edit; it is null when there
  // is no canvas.
  const int flags = objectList->OnMouseUp(ActView(), c ? &c->undo : nullptr, x, y, button == kButtonLeft);
  if (Host()) Host()->FormUpdate(flags);
  ListArea->update();
  // The line count of the binarisation screen, for 1-bit layers under the halftone dither.
  if (button != kButtonRight && !IsKeydown(kVkControl)) return;
  // Past this point, a right click or Ctrl-click on an active 1-bit layer, with the halftone
  // dither selected, opens the line menu.
  const CMangaLayer* layer = c ? c->Engine()->ActiveLayer() : nullptr;
  if (!layer || layer->type != kLayer1bpp || !Host()) return;
  const CDither& dither = Host()->MangaSystem().dither;
  if (dither.type != kDitherHalftone) return;
  // Checks the item whose count equals the dither's lpi; if none matches, every item is left
  // unchecked.
  for (size_t i = 0; i < lineItems.size(); ++i) lineItems[i]->setChecked(kLines[i] == dither.lpi);
  if (popupMenus) PopupMenu->popup(global);
}

void TFormObject::FormDblClick() {
  PopupProp(objectList->OnDoubleClick(ActView()));
}

void TFormObject::CheckCursorInside() {
  // While a button is held, the hover state is left alone.
  if (objectList->buttonDown) return;
  const QPoint p = ListArea->mapFromGlobal(QCursor::pos());
  const bool inside =
      p.x() >= 0 && p.y() >= 0 && p.x() < objectList->view.width && p.y() < objectList->view.height;
  // Only the move from inside to outside acts: a move to (-1, -1) tells the list the pointer has
  // gone.
  if (inside != cursorInside && !inside) {
    objectList->OnMouseMove(ActView(), -1, -1);
    ListArea->update();
  }
  cursorInside = inside;
}

void TFormObject::AutoScroll() { AutoScrollAt(ListArea->mapFromGlobal(QCursor::pos()).y()); }

void TFormObject::AutoScrollAt(int y) {
  // Scrolls only during a drag that started on a list item, and only with the bar enabled.
  if (!isVisible() || !objectList->buttonDown || objectList->dragSource == -1 || !barState.enabled) return;
  int target = barState.position;
  // Steps 20 px per call: a pointer above the list scrolls up and one below it scrolls down. A
  // pointer inside the list, including at exactly the list's height, does nothing.
  if (y < 0)
    target -= kAutoScrollStep;
  else if (y > objectList->view.height)
    target += kAutoScrollStep;
  else
    return;
  // Only the lower end is clamped here.
  ForceSetScrollBar(&barState, std::max(0, target));
  ApplyScrollBarState(ScrollBarY, barState);
  StoreScrollPos();
  UpdateView();
}

void TFormObject::SetHalftoneLine(int lines) {
  if (!Host()) return;
  TMDIChild* c = AC();
  // Without a canvas, the screen is built for 600 dpi.
  const int dpi = c ? c->Engine()->dpi : 600;
  CursorHandle cursor = BeginWaitCursor();
  CDither& dither = Host()->MangaSystem().dither;
  dither.SetHalftoneInfo(lines, dpi);
  dither.SetType(kDitherHalftone);
  EndWaitCursor(cursor);
  UpdateView();
}

TRecentFonts& TFormObject::RecentFonts() {
  // Falls back to the palette's own list when there is no host or the host offers none.
  if (Host())
    if (TRecentFonts* fonts = Host()->RecentFonts()) return *fonts;
  return ownFonts_;
}

void TFormObject::UpdateRecentFont(const std::u16string& face) { sarn::UpdateRecentFont(&RecentFonts(), face); }

void TFormObject::AddText(int x, int y) { Commands->AddText(x, y); }

void TFormObject::ObjectDeleteItemClick() { Commands->ObjectDeleteItemClick(); }

// ---------------------------------------------------------------- clipboard

TVectorCanvas TFormObject::ClipCanvas(TMDIChild* child) const {
  // Serials start at 1 and are shared by every palette in the process; the atomic increment keeps
  // them distinct.
  static std::atomic<uint32_t> next{1};
  QVariant serial = child->property(kCanvasSerial);
  // A window gets its serial on first use and keeps it as a property, so later calls name the same
  // canvas with the same number.
  if (!serial.isValid()) {
    serial = QVariant::fromValue(next++);
    child->setProperty(kCanvasSerial, serial);
  }
  return TVectorCanvas{VectorCanvasId(serial.toUInt()), child->Engine(), &child->undo};
}

std::vector<TVectorCanvas> TFormObject::ClipCanvases() const {
  std::vector<TVectorCanvas> out;
  if (!Host()) return out;
  for (TMDIChild* c : Host()->Canvases())
    if (c && c->Engine()) out.push_back(ClipCanvas(c));
  return out;
}

void TFormObject::SetClipboard(int kind) {
  TMDIChild* c = AC();
  if (!c) return;
  CursorHandle cursor = BeginWaitCursor();
  SetVectorClipboard(ClipCanvas(c), kind);
  EndWaitCursor(cursor);
  // After a copy or cut, the cut marks of all open canvases are refreshed.
  ChangeCutState();
}

bool TFormObject::ClipboardIsVector() const { return sarn::ClipboardIsVector(); }

void TFormObject::ChangeCutState() {
  sarn::ChangeCutState(ClipCanvases());
  if (isVisible()) UpdateView();
}

void TFormObject::ClearVectorClipboard() { sarn::ClearVectorClipboard(); }

void TFormObject::PasteClipboard() {
  TMDIChild* c = AC();
  if (!c) return;
  CursorHandle cursor = BeginWaitCursor();
  const std::vector<TVectorCanvas> open = ClipCanvases();
  // All open canvases are passed along with the active one, so the paste can reach the canvas a
  // block came from.
  const int flags = PasteVectorClipboard(open, ClipCanvas(c));
  EndWaitCursor(cursor);
  if (flags == 0) {
    // A stale block was withdrawn; its cut marks went with it.
    if (isVisible()) UpdateView();
    return;
  }
  // A cut from another canvas changed that canvas too.
  if (Host())
    for (TMDIChild* other : Host()->Canvases())
      if (other && other != c) other->UpdateViewDirty();
  // The target canvas resizes first, then the host refreshes with the paste's flags, then this
  // list.
  c->FormResize();
  if (Host()) Host()->FormUpdate(flags);
  UpdateView();
}

}  // namespace sarn
