/*
 * The swatch palette window puts add and delete buttons, a colour box, the active swatch's name
 * and a slot combo box above a list area that a CMangaPaletteView draws and a vertical bar
 * scrolls. The view works on the vector of the slot chosen in the combo box. Mouse events from the
 * list area go to the view, and its returned update either makes a swatch the foreground colour or
 * sets the background colour. LoadPalette reads the slot files and SavePalettes writes them back,
 * with unreadable_ keeping a file that loaded nothing. UpdateView redraws the list and colour box;
 * UpdateControl refreshes the delete button, name label and window title.
 */
#include "app/tools/form_palette.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

#include <filesystem>
#include <system_error>

#include "app/l10n/palette_str.h"
#include "app/l10n/translate/registered_window.h"
#include "app/palettes/engine_image.h"
#include "app/palettes/engine_list_area.h"
#include "app/tools/form_color.h"
#include "app/tools/form_palette_prop.h"
#include "app/palettes/palette_links.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_place.h"
#include "engine/brush/manga_control.h"
#include "engine/util/code_page.h"
#include "engine/util/config_file.h"
#include "engine/util/file_probe.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {

constexpr const char* kPaletteSection = "PaletteWindow";
constexpr int kScrollWidth = 17;
// The combo box keeps its design distance from the right edge: x = w - (212 - 144) = w - 68, so
// 144 at 212 pixels, and never below 66.
constexpr int kDesignWidth = 212;


// The current-colour box: shows the form's image.
class TColorBox : public QWidget {
 public:
  // Holds a pointer to the form's colorImage, which must outlive it; the image is painted unscaled
  // at the top left.
  TColorBox(QWidget* parent, CImage32* image) : QWidget(parent), image_(image) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, ImageOf(*image_));
  }

 private:
  CImage32* image_;
};

// Line-edit text as a std::string, the form ChannelsFromText takes.
std::string Field(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

TFormPalette::TFormPalette(IPaletteHost* host, QWidget* mainWindow, CMangaControl* control, TFormColor* color)
    : TPaletteForm(host, mainWindow, kPaletteSection, true), control_(control), color_(color) {
  setObjectName(QStringLiteral("FormPalette"));
  setWindowTitle(QStringLiteral("パレット"));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  resize(kDesignWidth, 100);
  Panel = new QWidget(this);
  Panel->setObjectName(QStringLiteral("Panel"));
  SpeedButtonAdd = new QToolButton(Panel);
  SpeedButtonAdd->setObjectName(QStringLiteral("SpeedButtonAdd"));
  SpeedButtonAdd->setText(QStringLiteral("+"));
  SpeedButtonAdd->setToolTip(QStringLiteral("現在の色をパレットに追加します"));
  SpeedButtonAdd->setGeometry(2, 2, 20, 20);
  SpeedButtonAdd->setFocusPolicy(Qt::NoFocus);
  SpeedButtonDelete = new QToolButton(Panel);
  SpeedButtonDelete->setObjectName(QStringLiteral("SpeedButtonDelete"));
  SpeedButtonDelete->setText(QStringLiteral("-"));
  SpeedButtonDelete->setToolTip(QStringLiteral("アクティブなパレットを削除します"));
  SpeedButtonDelete->setGeometry(22, 2, 20, 20);
  SpeedButtonDelete->setFocusPolicy(Qt::NoFocus);
  // Same 18 by 18 as its widget; UpdateView fills it and draws its one-pixel border.
  colorImage.Resize(18, 18);
  PaintBox = new TColorBox(Panel, &colorImage);
  PaintBox->setObjectName(QStringLiteral("PaintBox"));
  PaintBox->setGeometry(44, 4, 18, 18);
  LabelName = new QLabel(QStringLiteral("NONAME"), Panel);
  LabelName->setObjectName(QStringLiteral("LabelName"));
  LabelName->setGeometry(66, 6, 76, 15);
  ComboBox = new QComboBox(Panel);
  ComboBox->setObjectName(QStringLiteral("ComboBox"));
  // Items start as slot names; UpdateCombo may replace them with host labels.
  for (int i = 0; i < kSlotCount; ++i) ComboBox->addItem(Q(SlotName(i)));
  HookControl(ComboBox);
  ScrollBar = new QScrollBar(Qt::Vertical, this);
  ScrollBar->setObjectName(QStringLiteral("ScrollBar"));
  ScrollBar->setEnabled(false);
  ScrollBar->setFocusPolicy(Qt::NoFocus);
  // The list area gets callbacks, not the view: it draws view.image below the panel height and
  // forwards press, move, release and double click to this form.
  TEngineListHandlers list;
  list.image = [this]() -> CImage32* { return &view.image; };
  list.top = [] { return kPanelHeight; };
  list.press = [this](int x, int y, int b) { ViewMouseDown(x, y, b); };
  list.move = [this](int x, int y) { ViewMouseMove(x, y); };
  // The release's extra point is not used.
  list.release = [this](int x, int y, int b, QPoint) { ViewMouseUp(x, y, b); };
  list.doubleClick = [this] { FormDblClick(); };
  ListArea = new TEngineListArea(this, std::move(list));
  connect(ScrollBar, &QScrollBar::valueChanged, this, [this](int v) {
    // barState is the state the view was initialised with, so the view sees the new position
    // before the redraw.
    barState.position = v;
    UpdateView();
  });
  connect(SpeedButtonAdd, &QToolButton::clicked, this, [this] { SpeedButtonAddClick(); });
  connect(SpeedButtonDelete, &QToolButton::clicked, this, [this] { SpeedButtonDeleteClick(); });
  connect(ComboBox, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { ComboBoxSelect(i); });

  ComboBox->setCurrentIndex(0);
  // Slot 0 is shown first, matching the combo box's first item.
  view.Initialize(&barState, kPanelHeight, &palettes[0]);
  // The Locked flag is read only when a saved placement exists; otherwise the default place is
  // computed and the flag keeps its initial value.
  if (LoadPlacement()) {
    if (CConfigFile* c = Host() ? Host()->Config() : nullptr) ConfigGetBool(*c, kPaletteSection, "Locked", view.locked);
  } else {
    InitWindowPos();
  }
  const std::u16string folder = PaletteFolder();
  // An empty folder path, from no host or no settings folder, skips creation; a failed creation is
  // ignored through ec.
  if (!folder.empty() && !IsFolderExists(folder)) {
    std::error_code ec;
    std::filesystem::create_directory(std::filesystem::path(unicode_to_utf8(folder)), ec);
  }
  // Loading precedes FormResize, so the first drawing already shows the slots' swatches.
  LoadPalette();
  FormResize();
  UpdateControl();
  registered_ = new CRegisteredWindow("FormPalette", this);
  ShowOnceMade();
}

// registered_ is owned here through a raw pointer.
TFormPalette::~TFormPalette() { delete registered_; }

const char16_t* TFormPalette::SlotName(int slot) {
  static const char16_t* const kNames[kSlotCount] = {u"--", u"A", u"B", u"C", u"D", u"E"};
  // An out-of-range slot gives an empty name.
  return slot >= 0 && slot < kSlotCount ? kNames[slot] : u"";
}

std::u16string TFormPalette::PaletteFolder() const {
  const std::u16string settings = Host() ? Host()->SettingsFolder() : std::u16string();
  // Empty without a host or settings folder, which makes every path empty and so skips all loading
  // and saving.
  return settings.empty() ? settings : settings + u"palette/";
}

std::u16string TFormPalette::PalettePath(int slot) const {
  const std::u16string folder = PaletteFolder();
  // Slot 1, for example, gives the settings folder + "palette/A.xml".
  return folder.empty() ? folder : folder + SlotName(slot) + u".xml";
}

void TFormPalette::LoadPalette() {
  for (int i = 0; i < kSlotCount; ++i) {
    auto& slot = palettes[static_cast<size_t>(i)];
    slot.clear();
    // Each slot is emptied and its flag cleared first, so a missing file leaves an empty slot that
    // saving may delete freely.
    unreadable_[static_cast<size_t>(i)] = false;
    const std::u16string path = PalettePath(i);
    if (path.empty() || !IsFileExists(path)) continue;
    OpenPalette(path, slot);
    // A file that is there but gives nothing may be damaged: it stays on disk.
    unreadable_[static_cast<size_t>(i)] = slot.empty();
  }
  // Indexes into the old contents would be stale after reloading.
  view.ClearIndex();
}

bool TFormPalette::SavePalettes(std::u16string* failed) {
  bool ok = true;
  // Failures do not stop the loop, so every slot is tried; each failing path is appended to
  // *failed, newline-separated.
  for (int i = 0; i < kSlotCount; ++i) {
    const std::u16string path = PalettePath(i);
    if (path.empty()) continue;
    const auto& slot = palettes[static_cast<size_t>(i)];
    bool done = true;
    if (slot.empty()) {
      // An empty slot deletes its file, except when that file was present but read as empty, which
      // stays untouched.
      if (!unreadable_[static_cast<size_t>(i)] && IsFileExists(path)) done = NRemoveFile(path);
    } else {
      done = SavePalette(path, slot);
    }
    if (!done) {
      ok = false;
      if (failed) {
        if (!failed->empty()) *failed += u"\n";
        *failed += path;
      }
    }
  }
  return ok;
}

void TFormPalette::InitWindowPos() {
  IPaletteHost* h = Host();
  if (!h) return;
  const QRect main = h->MainRect();
  // The colour window's default rectangle is derived from the navigator's default; a shown colour
  // window's real frame and width replace it.
  QRect color = ColorDefaultRect(NaviDefaultRect(main, h->MaxTop(main.top())));
  int w = color.width();
  if (color_ && color_->isVisible()) {
    color = color_->frameGeometry();
    w = color_->width();
  }
  // The virtual screen's height decides: beside the colour window on low screens.
  const int screenHeight = screen() ? screen()->virtualGeometry().height() : 1080;
  // Example: a main window at top 0, height 900, with a 20-pixel status bar, gives top MaxTop(900
  // - 4 - 100 - 20) = MaxTop(776), so the 100-pixel window ends just above the status bar; without
  // a screen 1080 is assumed.
  if (screenHeight < 1000) {
    const int top = h->MaxTop(main.top() + main.height() - 4 - 100 - h->MainStatusBarHeight());
    PlaceAndShow(QRect(color.left() - color.width(), top, w, 100));
  } else {
    PlaceAndShow(QRect(color.left(), color.top() + color.height(), w, 100));
  }
}

void TFormPalette::SaveConfig() {
  SavePlacement();
  // Written beside the placement, matching the read in the constructor.
  if (CConfigFile* c = Host() ? Host()->Config() : nullptr) ConfigSetBool(*c, kPaletteSection, "Locked", view.locked);
}

void TFormPalette::CheckCursorInside() {
  // The test covers only the view image's area below the panel; only a move from inside to outside
  // clears the hover index and refreshes.
  const QPoint p = mapFromGlobal(QCursor::pos());
  const bool inside =
      p.x() >= 0 && p.x() < view.image.width && p.y() >= kPanelHeight && p.y() < kPanelHeight + view.image.height;
  if (cursorInside && !inside) {
    view.SetOnIndex(-1);
    UpdateView();
    UpdateControl();
  }
  cursorInside = inside;
}

void TFormPalette::UpdateCombo() {
  // Clearing the items loses the selection, so the index read first is restored, 0 when there was
  // none; an empty host label falls back to the slot name.
  const int selected = ComboBox->currentIndex();
  ComboBox->clear();
  for (int i = 0; i < kSlotCount; ++i) {
    const std::u16string label = Host() ? Host()->PaletteLabel(i) : std::u16string();
    ComboBox->addItem(Q(label.empty() ? std::u16string(SlotName(i)) : label));
  }
  ComboBox->setCurrentIndex(selected < 0 ? 0 : selected);
}

int TFormPalette::Slot() const {
  const int i = ComboBox ? ComboBox->currentIndex() : 0;
  // No combo box or no selection gives 0, so Shown always indexes a valid slot.
  return i >= 0 && i < kSlotCount ? i : 0;
}

void TFormPalette::UpdateView() {
  view.UpdateView();
  ListArea->update();
  // Without a control the box uses the same Bpp32(0xFF000000) as its border.
  colorImage.Fill(control_ ? control_->Color() : Bpp32(0xFF000000));
  for (int x = 0; x < colorImage.width; ++x) {
    colorImage.PixelSet(x, 0, Bpp32(0xFF000000));
    colorImage.PixelSet(x, colorImage.height - 1, Bpp32(0xFF000000));
  }
  for (int y = 0; y < colorImage.height; ++y) {
    colorImage.PixelSet(0, y, Bpp32(0xFF000000));
    colorImage.PixelSet(colorImage.width - 1, y, Bpp32(0xFF000000));
  }
  PaintBox->update();
}

void TFormPalette::UpdateControl() {
  SpeedButtonDelete->setEnabled(view.DeleteEnabled());
  // The name shows only while deletion is enabled; the title shows the hovered swatch's name, or
  // PaletteStr(0) when no swatch is under the cursor.
  const CMangaPalette* active = view.DeleteEnabled() ? view.ActivePalette() : nullptr;
  const QString name = active ? Q(active->name) : QString();
  if (LabelName->text() != name) LabelName->setText(name);
  const int on = view.onIndex;
  const QString caption = on >= 0 && on < view.Count() ? Q(Shown()[static_cast<size_t>(on)].name) : Q(PaletteStr(0));
  if (windowTitle() != caption) setWindowTitle(caption);
}

void TFormPalette::resizeEvent(QResizeEvent* e) {
  TPaletteForm::resizeEvent(e);
  FormResize();
}

void TFormPalette::FormResize() {
  const int w = width(), h = height();
  Panel->setGeometry(0, 0, w, kPanelHeight);
  ComboBox->setGeometry(std::max(w - (kDesignWidth - 144), 66), 2, 58, 21);
  ScrollBar->setGeometry(w - kScrollWidth, kPanelHeight, kScrollWidth, std::max(h - kPanelHeight, 0));
  // The list gets the width left of the scroll bar and the height below the panel, at least 1
  // each: at 212 by 100 it is 195 by 75.
  const int gw = std::max(w - kScrollWidth, 1), gh = std::max(h - kPanelHeight, 1);
  ListArea->setGeometry(0, kPanelHeight, gw, gh);
  // The rows are those of the last drawing: draw first at the new width.
  view.image.Resize(gw, gh);
  view.UpdateView();
  view.OnResize(gw, gh);
  // The bar state left by OnResize is applied to the scroll bar before the final redraw.
  ApplyScrollBarState(ScrollBar, barState);
  UpdateView();
}

void TFormPalette::ComboBoxSelect(int index) {
  if (index < 0 || index >= kSlotCount) return;
  view.Initialize(&barState, kPanelHeight, &palettes[static_cast<size_t>(index)]);
  // With a colour window only its OnSpoit is called; without one the index is cleared and the form
  // redraws itself.
  if (color_) color_->OnSpoit();
  else {
    view.ClearIndex();
    UpdateView();
    UpdateControl();
  }
}

void TFormPalette::ViewMouseDown(int x, int y, int button) {
  // Any button but right counts as left; the kind is kept for moves, which carry no button.
  lastButton = button == kButtonRight ? kButtonRight : kButtonLeft;
  FormUpdate(view.OnMouseDown(x, y, lastButton));
  UpdateView();
}

void TFormPalette::ViewMouseMove(int x, int y) {
  FormUpdate(view.OnMouseMove(x, y, lastButton));
  UpdateView();
  UpdateControl();
  // A move here marks the cursor inside, so a later CheckCursorInside from outside clears the
  // hover.
  cursorInside = true;
}

void TFormPalette::ViewMouseUp(int x, int y, int button) {
  const int b = button == kButtonRight ? kButtonRight : kButtonLeft;
  FormUpdate(view.OnMouseUp(x, y, b));
  UpdateView();
  UpdateControl();
}

void TFormPalette::FormUpdate(const CPaletteUpdate& u) {
  // kSelect makes the swatch the foreground colour through SetActive; kBackground sets the
  // control's background colour and refreshes the colour window and linked palettes; other kinds
  // do nothing.
  if (u.kind == CPaletteUpdate::kSelect) {
    SetActive(u.index);
  } else if (u.kind == CPaletteUpdate::kBackground) {
    // An out-of-range index or a missing control drops the update.
    if (u.bgIndex < 0 || u.bgIndex >= view.Count() || !control_) return;
    control_->SetColorBG(Shown()[static_cast<size_t>(u.bgIndex)].color);
    if (color_) color_->UpdateView();
    if (links) links->ControlUpdateView();
    UpdateView();
  }
}

void TFormPalette::SetActive(int index) {
  // The control's colour is set before the colour window and the view are told, so both read the
  // new colour.
  if (index < 0 || index >= view.Count()) return;
  if (control_) control_->SetColor(Shown()[static_cast<size_t>(index)].color);
  if (color_) color_->OnSpoit2(false);
  view.SetActiveIndex(index);
  UpdateControl();
}

bool TFormPalette::RunProp(QDialog* dialog) {
  // When set, the hook replaces exec, so the dialog is answered without a modal loop.
  if (runDialog) return runDialog(dialog);
  return dialog->exec() == QDialog::Accepted;
}

void TFormPalette::SpeedButtonAddClick() {
  CMangaPalette swatch;
  swatch.color = control_ ? control_->Color() : Bpp32(0xFF000000);
  swatch.name = u"NONAME";
  TFormPaletteProp prop(this);
  prop.EditName->setText(Q(swatch.name));
  prop.EditR->setText(QString::number(swatch.color.r));
  prop.EditG->setText(QString::number(swatch.color.g));
  prop.EditB->setText(QString::number(swatch.color.b));
  // Cancel leaves the slot unchanged; on OK the edited name and channels form a new swatch
  // appended to the shown slot, which becomes active.
  if (!RunProp(&prop)) return;
  swatch.name = prop.EditName->text().toStdU16String();
  ChannelsFromText(Field(prop.EditR), Field(prop.EditG), Field(prop.EditB), &swatch.color);
  Shown().push_back(swatch);
  // An edited slot is no longer unreadable, so saving writes or deletes its file again.
  unreadable_[static_cast<size_t>(Slot())] = false;
  SetActive(view.Count() - 1);
  UpdateView();
}

void TFormPalette::SpeedButtonDeleteClick() {
  // Cleared only when deletion is enabled, so a press with nothing to delete keeps an unreadable
  // file on disk.
  if (view.DeleteEnabled()) unreadable_[static_cast<size_t>(Slot())] = false;
  view.EraseActive();
  UpdateControl();
}

void TFormPalette::FormDblClick() {
  view.OnDoubleClick();
  const int i = view.onIndex;
  // Only a swatch under the cursor is edited; it changes in place, and Cancel keeps it as it was.
  if (i < 0 || i >= view.Count()) return;
  CMangaPalette& swatch = Shown()[static_cast<size_t>(i)];
  TFormPaletteProp prop(this);
  prop.EditName->setText(Q(swatch.name));
  prop.EditR->setText(QString::number(swatch.color.r));
  prop.EditG->setText(QString::number(swatch.color.g));
  prop.EditB->setText(QString::number(swatch.color.b));
  if (!RunProp(&prop)) return;
  swatch.name = prop.EditName->text().toStdU16String();
  ChannelsFromText(Field(prop.EditR), Field(prop.EditG), Field(prop.EditB), &swatch.color);
  UpdateView();
}

}  // namespace sarn
