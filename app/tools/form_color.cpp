/*
 * The colour window, whose client area TColorArea covers. It paints the picker view plus the
 * swatch-pair and transparency images, and hands the pointer to TFormColor in form coordinates. A
 * press lands on the swatch pair (swap the colours, or leave transparent mode), on the
 * transparency marker, or on the picker. While the picker drags its area or hue, UpdateColor
 * copies the picker's colour into CMangaControl's foreground. A release also refreshes the linked
 * palettes and the swatch palette. The picker layout persists in the config, and clicking the hex
 * label opens a pop-up that copies or sets the colour through the clipboard.
 */
#include "app/tools/form_color.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "app/canvas/mdi_child.h"
#include "app/l10n/translate/registered_window.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/engine_list_area.h"
#include "app/tools/form_palette.h"
#include "app/palettes/palette_links.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_place.h"
#include "engine/brush/manga_control.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/manga_system.h"
#include "engine/palettes/color_text.h"
#include "engine/util/clipboard.h"
#include "engine/util/config_file.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {

// Section for both the window placement and the picker layout "Type".
constexpr const char* kColorSection = "ColorWindow";
// The design's client area and the picker's paint box in it (anchored on all sides).
constexpr int kColorClientWidth = 196;
constexpr int kClientHeight = 159;
constexpr int kBoxLeft = 56;
constexpr int kBoxTop = 4;
// These are the picker box's right and bottom margins: 196 − 191 = 5 and 159 − 155 = 4. At the
// design size the box is therefore 135×151 at (56, 4), and it grows with the window.
constexpr int kBoxRight = kColorClientWidth - (56 + 135);
constexpr int kBoxBottom = kClientHeight - (4 + 151);


// Shows the wait cursor for the lifetime of the object; the destructor restores it on every exit
// from the scope.
class CWaitCursor {
 public:
  CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// ---------------------------------------------------------------- client area

TColorArea::TColorArea(TFormColor* form) : QWidget(form), form_(form) {
  setObjectName(QStringLiteral("ColorArea"));
  // The paint handler fills its whole rect before drawing, so Qt can skip erasing the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColorArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The images cover only their boxes; the rest of the client area is filled with the window
  // colour.
  const QColor bg = palette().color(QPalette::Window);
  p.fillRect(rect(), bg);
  const QRect box = form_->PaintBox();
  p.drawImage(box.topLeft(), ImageOf(form_->picker.view));
  p.drawImage(form_->PaintBoxC().topLeft(), ImageOf(form_->pairImage));
  p.drawImage(form_->PaintBoxT().topLeft(), ImageOf(form_->transparentImage));
}

// The area sits at the form's rect(), so its local coordinates equal form coordinates and pass
// through unchanged.
void TColorArea::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  form_->FormMouseDown(p.x(), p.y(), EngineButtonOf(e->button()));
}

void TColorArea::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  form_->FormMouseMove(p.x(), p.y(), e->buttons() != Qt::NoButton);
}

void TColorArea::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  form_->FormMouseUp(p.x(), p.y(), EngineButtonOf(e->button()));
}

// ---------------------------------------------------------------- the window

TFormColor::TFormColor(IPaletteHost* host, QWidget* mainWindow, CMangaControl* control)
    : TPaletteForm(host, mainWindow, kColorSection, true), control_(control) {
  setObjectName(QStringLiteral("FormColor"));
  setWindowTitle(QStringLiteral("カラー"));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  resize(kColorClientWidth, kClientHeight);
  Area = new TColorArea(this);
  // The area covers the whole client rect; FormResize keeps it that way.
  Area->setGeometry(rect());
  auto label = [this](const char* name, int x, int y) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    l->resize(50, 15);
    return l;
  };
  LabelR = label("LabelR", 8, 73);
  LabelG = label("LabelG", 8, 89);
  LabelB = label("LabelB", 8, 105);
  LabelRGB = label("LabelRGB", 4, 123);
  LabelRGB->resize(56, 15);
  LabelRGB->setCursor(Qt::PointingHandCursor);
  // The label's mouse release is caught in eventFilter to open the copy/set pop-up.
  LabelRGB->installEventFilter(this);
  LabelDensity = label("LabelDensity", 6, 139);
  LabelDensity->resize(64, 15);
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  CopyItem = PopupMenu->addAction(QStringLiteral("Copy"));
  CopyItem->setObjectName(QStringLiteral("CopyItem"));
  CopySharpItem = PopupMenu->addAction(QStringLiteral("Copy #"));
  CopySharpItem->setObjectName(QStringLiteral("CopySharpItem"));
  PopupMenu->addSeparator();
  SetItem = PopupMenu->addAction(QStringLiteral("Set"));
  SetItem->setObjectName(QStringLiteral("SetItem"));
  connect(CopyItem, &QAction::triggered, this, [this] { CopyItemClick(); });
  connect(CopySharpItem, &QAction::triggered, this, [this] { CopySharpItemClick(); });
  connect(SetItem, &QAction::triggered, this, [this] { SetItemClick(); });

  // The saved layout is read only when the section already has a Left entry, i.e. a placement was
  // saved before; otherwise it stays 0.
  type = 0;
  CConfigFile* c = host ? host->Config() : nullptr;
  int left = 0;
  if (c && ConfigGetNum(*c, kColorSection, "Left", left)) ConfigGetNum(*c, kColorSection, "Type", type);
  if (!LoadPlacement()) InitWindowPos();
  // The picker needs its type before Initialize and OnResize, the same order ReflectType uses.
  picker.SetType(type);
  picker.Initialize();
  const QRect box = PaintBox();
  picker.OnResize(box.width(), box.height());
  // During a stroke or hand drag the current colours are kept. Otherwise the foreground is reset
  // to black and the background to white, and the picker is brought to match.
  if (!StrokeInProgress() && control_) {
    control_->SetColor(Bpp32(0xFF000000));
    control_->SetColorBG(Bpp32(0xFFFFFFFF));
    picker.InitColor();
  }
  UpdateCaption();
  UpdateView();
  registered_ = new CRegisteredWindow("FormColor", this);
  ShowOnceMade();
}

TFormColor::~TFormColor() { delete registered_; }

// Fixed margins around a box that tracks the window, clamped to zero size. At 196×159 this gives
// (56, 4, 135, 151); at 250 wide the width becomes 250 − 56 − 5 = 189.
QRect TFormColor::PaintBox() const {
  return QRect(kBoxLeft, kBoxTop, std::max(width() - kBoxLeft - kBoxRight, 0),
               std::max(height() - kBoxTop - kBoxBottom, 0));
}

// False without a host or an active document, so colour changes are then allowed.
bool TFormColor::StrokeInProgress() {
  TMDIChild* child = Host() ? Host()->AC() : nullptr;
  return child && child->StrokeOrHandActive();
}

// Opaque grey is used when there is no host.
TBpp32 TFormColor::Background() { return Host() ? Host()->MangaSystem().BGColor() : Bpp32(0xFFC0C0C0); }

// Rebuilds both small images on every call, at their box sizes, over the background colour. The
// pair is drawn only when there is a control, and the last argument tells it whether transparent
// mode is off. The transparency marker is drawn as selected when transparentColor is set.
void TFormColor::UpdateView() {
  const TBpp32 bg = Background();
  picker.UpdateView(bg);
  pairImage.Resize(PaintBoxC().width(), PaintBoxC().height());
  pairImage.Fill(bg);
  if (control_)
    CColorPalette::DrawForeBG(&pairImage, control_->Color(), control_->ColorBG(), 35, 25,
                              !control_->transparentColor);
  transparentImage.Resize(PaintBoxT().width(), PaintBoxT().height());
  transparentImage.Fill(bg);
  CColorPalette::DrawToumei(&transparentImage, 2, control_ && control_->transparentColor);
  Area->update();
  UpdateCaption();
}

// Falls back to black without a control. Each label is set only when its text differs, which
// avoids needless relayout and repaint.
void TFormColor::UpdateCaption() {
  const TBpp32 c = control_ ? control_->Color() : Bpp32(0xFF000000);
  auto set = [](QLabel* l, const QString& text) {
    if (l->text() != text) l->setText(text);
  };
  set(LabelR, Q(ChannelLabel(u'R', c.r)));
  set(LabelG, Q(ChannelLabel(u'G', c.g)));
  set(LabelB, Q(ChannelLabel(u'B', c.b)));
  set(LabelDensity, Q(DensityLabel(c)));
  set(LabelRGB, QStringLiteral("#") + QString::fromLatin1(RGBStr(c)));
}

// The wait cursor is held only while the picker searches for the colour, then released before the
// slower redraws. clearSwatch decides whether the swatch palette loses its selected index.
void TFormColor::OnSpoit2(bool clearSwatch) {
  {
    CWaitCursor wait;
    if (control_) picker.OnSpoit(control_->Color());
  }
  UpdateView();
  UpdateCaption();
  UpdatePaletteView(clearSwatch);
  if (links) links->ControlUpdateView();
}

// The palette is optional. ClearIndex runs before SetColor, so a colour that no longer matches a
// chosen swatch does not stay marked as that swatch.
void TFormColor::UpdatePaletteView(bool clearSwatch) {
  if (!palette) return;
  if (clearSwatch) palette->view.ClearIndex();
  if (control_) palette->view.SetColor(control_->Color());
  palette->UpdateView();
  palette->UpdateControl();
}

// Rebuilds the picker for a changed type, in the same order as the constructor.
void TFormColor::ReflectType() {
  picker.SetType(type);
  picker.Initialize();
  const QRect box = PaintBox();
  picker.OnResize(box.width(), box.height());
}

// Without a host it is left unplaced. The default is derived from the navigator's default
// rectangle under the main window.
void TFormColor::InitWindowPos() {
  IPaletteHost* h = Host();
  if (!h) return;
  const QRect main = h->MainRect();
  PlaceAndShow(ColorDefaultRect(NaviDefaultRect(main, h->MaxTop(main.top()))));
}

void TFormColor::SaveConfig() {
  SavePlacement();
  // Type is saved on every call, but it is loaded back only when a Left entry exists.
  if (CConfigFile* c = Host() ? Host()->Config() : nullptr) ConfigSetNum(*c, kColorSection, "Type", type);
}

// Same reset as the constructor's, refused while a stroke or hand drag is active.
void TFormColor::Init() {
  if (StrokeInProgress() || !control_) return;
  control_->SetColor(Bpp32(0xFF000000));
  control_->SetColorBG(Bpp32(0xFFFFFFFF));
  picker.InitColor();
  UpdateCaption();
}

// Picker to control. The opposite direction, control to picker, is OnSpoit.
void TFormColor::UpdateColor() {
  if (control_) control_->SetColor(picker.GetColor());
}

// Swaps in both the control and the picker, so the picker's slot keeps standing for the
// foreground.
void TFormColor::SwapForeBG() {
  if (StrokeInProgress() || !control_) return;
  control_->SwapColor();
  picker.SwapColor();
  UpdateView();
}

// In the swatch pair, a click while in transparent mode only leaves that mode. Otherwise it swaps
// the colours unless a stroke is active. The transparency box turns the mode on. Any other point
// goes to the picker as a press followed by a move at the same spot, so a single click picks a
// colour at once.
void TFormColor::FormMouseDown(int x, int y, int button) {
  if (PaintBoxC().contains(x, y)) {
    if (control_ && control_->transparentColor) {
      control_->transparentColor = false;
    } else if (!StrokeInProgress() && control_) {
      control_->SwapColor();
      picker.SwapColor();
    }
    UpdateView();
    return;
  }
  if (PaintBoxT().contains(x, y)) {
    if (control_) control_->transparentColor = true;
    UpdateView();
    return;
  }
  const QRect box = PaintBox();
  picker.OnMouseDown(x - box.left(), y - box.top(), button);
  picker.OnMouseMove(x - box.left(), y - box.top(), button);
  if (picker.areaDrag || picker.hueDrag) UpdateColor();
  UpdateView();
}

// Drags run only with a button held and are reported as left-button moves; plain hovering only
// refreshes the view.
void TFormColor::FormMouseMove(int x, int y, bool buttonHeld) {
  if (buttonHeld) {
    const QRect box = PaintBox();
    picker.OnMouseMove(x - box.left(), y - box.top(), kButtonLeft);
    if (picker.areaDrag || picker.hueDrag) UpdateColor();
  }
  UpdateView();
}

// The linked windows and the swatch palette follow only on release, not on every drag step. The
// palette's swatch selection is cleared because the colour came from the picker.
void TFormColor::FormMouseUp(int x, int y, int button) {
  const QRect box = PaintBox();
  picker.OnMouseUp(x - box.left(), y - box.top(), button);
  UpdateView();
  if (links) links->ControlUpdateView();
  UpdateCaption();
  UpdatePaletteView(true);
}

void TFormColor::resizeEvent(QResizeEvent* e) {
  TPaletteForm::resizeEvent(e);
  FormResize();
}

// Refits the picker to the new box, then copies its colour back into the control, since resizing
// may move the picker's selection.
void TFormColor::FormResize() {
  if (Area) Area->setGeometry(rect());
  const QRect box = PaintBox();
  picker.OnResize(box.width(), box.height());
  UpdateColor();
  UpdateView();
}

// The release is consumed. The pop-up opens at the global cursor position, not at the label.
bool TFormColor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LabelRGB && event->type() == QEvent::MouseButtonRelease) {
    const QPoint at = QCursor::pos();
    LabelRGBMouseUp(&at);
    return true;
  }
  return TPaletteForm::eventFilter(watched, event);
}

// pasteColor changes only when the clipboard text parses as a colour; otherwise it keeps its old
// value and Set is disabled. Both Copy items show the current foreground in their captions.
void TFormColor::LabelRGBMouseUp(const QPoint* at) {
  TColorOffer offer;
  std::string text;
  if (ClipboardIsText() && ClipboardText(&text)) offer = ColorOfferFromText(text);
  if (offer.valid) pasteColor = offer.color;
  const std::string fore = RGBStr(control_ ? control_->Color() : Bpp32(0xFF000000));
  CopyItem->setText(QStringLiteral("Copy (") + QString::fromLatin1(fore) + QStringLiteral(")"));
  CopySharpItem->setText(QStringLiteral("Copy (#") + QString::fromLatin1(fore) + QStringLiteral(")"));
  SetItem->setEnabled(offer.valid);
  SetItem->setText(offer.valid ? QStringLiteral("Set (") + QString::fromLatin1(offer.text) + QStringLiteral(")")
                               : QStringLiteral("Set"));
  if (at) PopupMenu->popup(*at);
}

// Copies the foreground as text, or black without a control.
void TFormColor::CopyItemClick() { SetClipboard(RGBStr(control_ ? control_->Color() : Bpp32(0xFF000000))); }

void TFormColor::CopySharpItemClick() {
  SetClipboard("#" + RGBStr(control_ ? control_->Color() : Bpp32(0xFF000000)));
}

// The clipboard colour is made fully opaque before it becomes the foreground.
void TFormColor::SetItemClick() {
  if (!control_) return;
  TBpp32 c = pasteColor;
  c.a = 0xFF;
  control_->SetColor(c);
  // The refresh dispatcher's colour-follow bit brings the picker to the new colour.
  if (Host()) Host()->FormUpdate(fuColorSpoit);
}

}  // namespace sarn
