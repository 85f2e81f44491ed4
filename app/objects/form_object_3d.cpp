/*
 * Runs the modal 3D object editor: a scene view, a tool row, a page control of settings and a
 * scrollable object list, all drawn by the engine onto one area widget that sends its pointer
 * events back here. List holds the objects and Scene holds the camera and axis images over that
 * list. View renders the scene and ListPanel renders the list, while the pages and the property
 * dialog edit List and call back UpdateView. GetStyle copies a vector object's 3D data into these
 * members and SetStyle writes them back. A 50 ms timer keeps the cursor current while the dialog
 * is shown.
 */
#include "app/objects/form_object_3d.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "app/canvas/mdi_child.h"
#include "app/canvas/tool_cursor.h"
#include "app/l10n/object3d_str.h"
#include "app/l10n/translate/registered_window.h"
#include "app/objects/form_object_3d_prop.h"
#include "app/objects/object_3d_images.h"
#include "app/objects/object_3d_pages.h"
#include "app/palettes/engine_list_area.h"
#include "app/palettes/palette_host.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/util/string_util.h"
#include "engine/util/system.h"
#include "engine/vector/manga_vector.h"
#include "platform/qt/key_map.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

namespace {

// The side panel, in pixels at 96 dpi.
constexpr int kObject3DPanelWidth = 196;  // the page control's width
constexpr int kObject3DPageHeight = 133;
constexpr int kObject3DToolRow = 20;
constexpr int kObject3DOkPanelHeight = 34;
constexpr int kObject3DScrollWidth = 17;
constexpr int kObject3DStatusHeight = 19;
constexpr int kObject3DClientWidth = 681;
// The client height excludes the status bar: 486 - 19 = 467.
constexpr int kObject3DClientHeight = 486 - kObject3DStatusHeight;
constexpr int kObject3DToolWidth = 24;

// Virtual key codes as IsKeydown takes them: space, Ctrl, Alt, and the "1" key of the main row and
// of the numeric pad.
constexpr uint16_t kVk3DSpace = 0x20;
constexpr uint16_t kVk3DControl = 0x11;
constexpr uint16_t kVk3DAlt = 0x12;
constexpr uint16_t kVk3DDigit1 = 0x31;
constexpr uint16_t kVk3DNumpad1 = 0x61;

constexpr double kObject3DPi = 3.14159265358979323846;

// Truncates toward zero: 1.0 rad gives 57 degrees.
int Degrees3D(double radians) { return static_cast<int>(radians * 180.0 / kObject3DPi); }

std::u16string Int3DText(int v) { return IntToStringN(v); }

}  // namespace

// The view, the list panel and the tool bar are drawn on this area; it hands the
// pointer to the window in its own (client) coordinates.
class TObject3DArea final : public QWidget {
 public:
  TObject3DArea(TFormObject3D* form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("ViewArea"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Leaves room for the side panel plus 160 px of view across, and for the tool row, the pages,
    // the OK panel and 40 px of list down.
    setMinimumSize(kObject3DPanelWidth + 160,
                   kObject3DToolRow + kObject3DPageHeight + kObject3DOkPanelHeight + 40);
  }
  QSize sizeHint() const override { return QSize(kObject3DClientWidth, kObject3DClientHeight); }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Coordinates are the area's own; note that FormMouseDown takes the button before x and y.
    const QPoint p = e->position().toPoint();
    form_->FormMouseDown(EngineButtonOf(e->button()), p.x(), p.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    form_->FormMouseMove(p.x(), p.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    form_->FormMouseUp(EngineButtonOf(e->button()), p.x(), p.y());
  }
  // The second press of a double click comes as a press after the double click, as
  // the list panel expects (it swallows that press).
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    form_->FormDblClick();
    mousePressEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    // The dialog lays out its side panel again whenever the area changes size.
    form_->FormResize();
  }

 private:
  TFormObject3D* form_;
};

// The list panel's scroll bar: the engine's state, shown on the Qt bar.
class CObject3DScrollBar final : public IList3DScrollBar {
 public:
  explicit CObject3DScrollBar(QScrollBar* bar) : bar_(bar) {
    state_.enabled = false;
    state_.page = 0;
  }
  TScrollBarState State() const override {
    TScrollBarState s = state_;
    // The position is read from the Qt bar, so a drag of the bar is seen even without a SetState
    // call.
    if (bar_) s.position = bar_->value();
    return s;
  }
  void SetState(const TScrollBarState& s) override {
    state_ = s;
    // The Qt bar mirrors whatever state the list panel sets.
    if (bar_) ApplyScrollBarState(bar_, s);
  }

 private:
  QScrollBar* bar_;
  TScrollBarState state_;
};

// Without a host there is no canvas to sample for the overlay and no background colour for the
// property dialog.
TFormObject3D::TFormObject3D(QWidget* parent) : TFormObject3D(nullptr, parent) {}

TFormObject3D::TFormObject3D(IPaletteHost* host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("FormObject3D"));
  setModal(true);
  setSizeGripEnabled(false);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  box->setMenuBar(MainMenu);
  area_ = new TObject3DArea(this, this);
  area_->resize(kObject3DClientWidth, kObject3DClientHeight);
  box->addWidget(area_, 1);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setFixedHeight(kObject3DStatusHeight);
  StatusBar->setSizeGripEnabled(true);
  box->addWidget(StatusBar);

  // The page control, the scroll bar and the OK panel are children of the area, and OnResize
  // places them on its right-hand side.
  PageControl = new CObject3DPages(area_);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->resize(kObject3DPanelWidth, kObject3DPageHeight);
  // The side panel's controls sit on the area the view is drawn on: they paint
  // their own background.
  PageControl->setAutoFillBackground(true);
  ScrollBar = new QScrollBar(Qt::Vertical, area_);
  ScrollBar->setObjectName(QStringLiteral("ScrollBar"));
  ScrollBar->setEnabled(false);
  Panel = new QWidget(area_);
  Panel->setObjectName(QStringLiteral("Panel"));
  Panel->resize(kObject3DPanelWidth, kObject3DOkPanelHeight);
  Panel->setAutoFillBackground(true);
  BitBtnOk = new QPushButton(QStringLiteral("OK"), Panel);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setGeometry(108, 4, 85, 25);
  BitBtnOk->setDefault(true);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  // Every 50 ms while the dialog is visible, the cursor follows the modifier keys even when the
  // pointer is still.
  Timer->setInterval(50);
  connect(Timer, &QTimer::timeout, this, [this] {
    if (isVisible()) UpdateCursor();
  });
  MakeMenus();

  // Pictures: the list's kind icons, the axis labels, the tool buttons.
  for (int i = 0; i < 6; ++i) {
    // The icons and axis images are members, and their addresses are handed to the list panel and
    // the scene.
    DrawObject3DKindIcon(&kindIcons_[i], i);
    ListPanel.SetLayerIcon(&kindIcons_[i], i);
  }
  for (int i = 0; i < 3; ++i) {
    DrawObject3DAxisLabel(&axisImages_[i], i);
    DrawObject3DToolIcon(&toolImages_[i], i);
  }
  // Scene is set up over List before the axis images, the list panel and the view are given to it.
  Scene.Initialize(&List);
  for (int i = 0; i < 3; ++i) Scene.axisImage[i] = &axisImages_[i];
  barLink_ = std::make_unique<CObject3DScrollBar>(ScrollBar);
  // The list panel's top lies below the pages and the tool row: 133 + 20 = 153 px.
  ListPanel.Initialize(barLink_.get(), kObject3DPageHeight + kObject3DToolRow);
  ListPanel.list = &List;
  ListPanel.scene = &Scene;
  toolBarImage_.Resize(kObject3DPanelWidth, kObject3DToolRow);
  // View takes Scene's address, so it is made after Scene is set up.
  View = std::make_unique<CScene3DView>(&Scene);
  connect(ScrollBar, &QScrollBar::valueChanged, this, [this] { UpdateView(); });

  // The OK button passes the wheel and the keys on, so the keyboard drives the view
  // while it has the focus.
  okHook_.Set(this, BitBtnOk, kHookAll);
  static const char* const kWheelOnly[] = {
      "EditBoxDivLong",
      "EditBoxDivShort",
      "EditPlaneDivLong",
      "EditPlaneDivShort",
      "EditBoxX",
      "EditBoxY",
      "EditBoxZ",
      "EditPlaneX",
      "EditPlaneZ",
      "UpDownBoxDivLong",
      "UpDownBoxDivShort",
      "UpDownPlaneDivLong",
      "UpDownPlaneDivShort",
      "TrackBarCameraAngle",
      "EditRoofDivLong",
      "EditRoofDivShort",
      "EditStairwayDivLong",
      "EditStairwayDivShort",
      "EditStairwayStep",
      "EditRoofX",
      "EditRoofY",
      "EditRoofZ",
      "EditStairwayX",
      "EditStairwayY",
      "EditStairwayZ",
      "TrackBarRoofCenter",
      "ComboBoxPlaneTemplate",
      "EditObjX",
      "EditObjY",
      "EditObjZ",
      "CheckBoxObjAspect",
      "CheckBoxDefaultCamera",
  };
  // Every control found under each name gets a wheel-only hook. A name with no match adds nothing,
  // and a name matched twice hooks both controls.
  for (const char* name : kWheelOnly) {
    for (QWidget* control : PageControl->findChildren<QWidget*>(QString::fromLatin1(name))) {
      auto hook = std::make_unique<CHookMessage>();
      hook->Set(this, control, kHookWheel);
      pageHooks_.push_back(std::move(hook));
    }
  }
  // The pages edit List and the camera directly and ask for a redraw through the callback.
  TObject3DPagesTarget target;
  target.list = &List;
  target.camera = &Scene.camera;
  target.UpdateView = [this] { UpdateView(); };
  PageControl->SetTarget(std::move(target));
  StatusMode = 0;
  UpdateStatus();
  registered_ = std::make_unique<CRegisteredWindow>("FormObject3D", this);
  // The height adds the menu bar's hint to the client and status heights, so the area starts at
  // 681 x 467.
  resize(kObject3DClientWidth, MainMenu->sizeHint().height() + kObject3DClientHeight + kObject3DStatusHeight);
  InitScene();
}

TFormObject3D::~TFormObject3D() = default;

std::u16string TFormObject3D::Str(int id) const { return Object3DStr(id); }
QString TFormObject3D::NStr(int id) const { return QString::fromStdU16String(Object3DStr(id)); }

QWidget* TFormObject3D::ClientArea() const { return area_; }

bool TFormObject3D::Shown() const { return isVisible(); }

CObject3D* TFormObject3D::Current() const { return List.Current(); }

int TFormObject3D::ViewWidth() const { return std::max(1, area_->width() - kObject3DPanelWidth); }

void TFormObject3D::TakeKeys() {
  TKeyState3D k;
  k.space = IsKeydown(kVk3DSpace);
  k.alt = IsKeydown(kVk3DAlt);
  k.ctrl = IsKeydown(kVk3DControl);
  View->keys = k;
  ListPanel.keys = k;
}

// --- The contract with the object palette ---

void TFormObject3D::InitScene() {
  List.Clear();
  // current is set to 0 before the stage is added, so it indexes the stage once Add succeeds.
  List.current = 0;
  CObject3D* stage = List.Add(nullptr);
  if (stage) {
    stage->color = TBpp32(0xffd0d0d0u);
    stage->plane.stage = true;
    stage->SetPlaneXZ(364, 273, 1, 1);
    stage->divlong = 4;
    stage->divshort = 3;
    stage->SetBottom(0);
    stage->name = Str(12);
  }
  Scene.camera.Initialize();
  // The shown frame takes Rect's size, which GetStyle sets.
  View->showRect = NRECT(0, 0, Rect.width, Rect.height);
  UpdateControl();
  OnResize();
}

void TFormObject3D::GetStyle(const CMangaVector* object) {
  if (!object) return;
  // The dialog works on its own List and Scene; edits reach the object only through SetStyle.
  List.Copy(object->objects3d.get());
  Scene.Copy(&object->scene);
  // The copied scene is tied to this dialog's List, not to the object's list.
  Scene.Initialize(&List);
  View->showRect = NRECT(0, 0, object->rect.width, object->rect.height);
  Rect = object->rect;
  // Every object opened here starts with the select tool.
  View->tool = kTool3DSelect;
  UpdateControl();
  OnResize();
}

void TFormObject3D::SetStyle(CMangaVector* object) const {
  if (!object) return;
  // An object without 3D data gets a new list before the copy.
  if (!object->objects3d) object->objects3d = std::make_unique<CObjects3DList>();
  object->objects3d->Copy(&List);
  object->scene.Copy(&Scene);
  // The object's scene is tied to the object's own list, the mirror of GetStyle.
  object->scene.Initialize(object->objects3d.get());
  object->objects3d->AfterEdit();
}

// --- Drawing and layout ---

void TFormObject3D::UpdateView() {
  // A hidden dialog skips rendering; showEvent renders through OnResize.
  if (!Shown()) return;
  View->UpdateView(nullptr);
  UpdateDisplay();
}

void TFormObject3D::UpdateDisplay() {
  const ViewWindow hwnd = ToViewWindow(area_);
  View->Display(hwnd);
  ListPanel.UpdateView(hwnd);
  // The tool row is redrawn every time: a checker background and three icons, with every tool
  // except View->tool covered by black at 64.
  toolBarImage_.FillChecker(TBpp32(0xffffffffu), TBpp32(0xffe8e8e8u), 5, 0, 0);
  for (int i = 0; i < 3; ++i) {
    toolBarImage_.Blt(i * kObject3DToolWidth, 0, &toolImages_[i]);
    if (i != View->tool)
      toolBarImage_.Fill(i * kObject3DToolWidth, 0, kObject3DToolWidth, kObject3DToolRow, TBpp32(0xff000000u),
                         64);
  }
  // The tool row sits at the top of the side panel, at the page control's x.
  toolBarImage_.Display(hwnd, PageControl->x(), 0);
}

void TFormObject3D::SampleOverlay(const NRECT& frame) {
  TMDIChild* child = host_ ? host_->AC() : nullptr;
  const CMangaEngine* doc = child ? child->Engine() : nullptr;
  if (!doc) return;
  overlayImage_.Resize(frame.width, frame.height);
  // If the buffer cannot take the size, the overlay stays off, since OnResize cleared it before
  // calling.
  if (overlayImage_.width != frame.width || overlayImage_.height != frame.height) return;
  for (int i = 0; i < frame.height; ++i) {
    // Nearest-row sampling, done in 64 bits so the product cannot overflow. For example, a 200-row
    // Rect in a 100-row frame takes rows Rect.y + 0, + 2, + 4 and so on.
    const int y = Rect.y + static_cast<int>(static_cast<int64_t>(i) * Rect.height / frame.height);
    for (int j = 0; j < frame.width; ++j) {
      const int x = Rect.x + static_cast<int>(static_cast<int64_t>(j) * Rect.width / frame.width);
      TBpp32 c = doc->PixelGetB(x, y);
      // Canvas pixels are forced opaque for the overlay.
      c.a = 255;
      overlayImage_.PixelSetNC(j, i, c);
    }
  }
  View->overlay = &overlayImage_;
}

void TFormObject3D::OnResize() {
  // The client width is at least the panel plus 1 px, so the view width w is always at least 1.
  const int clientW = std::max(area_->width(), kObject3DPanelWidth + 1);
  const int h = std::max(area_->height(), 1);
  const int w = std::max(clientW - kObject3DPanelWidth, 1);
  const int listTop = kObject3DToolRow + kObject3DPageHeight;
  // The list fills the height between the pages and the OK panel; a 467 px area gives 467 - 153 -
  // 34 = 280 px.
  const int listH = std::max(h - listTop - kObject3DOkPanelHeight, 1);
  PageControl->setGeometry(w, kObject3DToolRow, kObject3DPanelWidth, kObject3DPageHeight);
  ScrollBar->setGeometry(clientW - kObject3DScrollWidth, listTop, kObject3DScrollWidth, listH);
  Panel->setGeometry(w, h - kObject3DOkPanelHeight, kObject3DPanelWidth, kObject3DOkPanelHeight);
  if (overlayOn_) {
    // Without a frame or a canvas to sample, the view keeps its white background
    // rather than a picture of another place.
    View->overlay = nullptr;
    if (Rect.width > 0 && Rect.height > 0) {
      const CursorHandle cursor = BeginWaitCursor();
      // The overlay is sampled at the view's image rectangle for the new size, so it is redone on
      // every resize.
      SampleOverlay(View->ImgRect(w, h));
      EndWaitCursor(cursor);
    }
  }
  const ViewWindow hwnd = ToViewWindow(area_);
  View->OnResize(hwnd, w, h);
  // The list panel starts at x = w and is 17 px narrower than the side panel, leaving room for the
  // scroll bar.
  ListPanel.left = w;
  ListPanel.OnResize(hwnd, kObject3DPanelWidth - kObject3DScrollWidth, listH);
  UpdateDisplay();
}

void TFormObject3D::FormResize() {
  if (Shown()) OnResize();
}

void TFormObject3D::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen at its first showing, not over the small palette that
  // opens it; later showings keep where the user left it.
  if (!placed_) {
    placed_ = true;
    if (const QScreen* s = screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(s->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  // Lays out and renders: the size may be the one of the last showing, which sends
  // no resize.
  OnResize();
  UpdateCaption();
  // The cursor timer runs only while the dialog is shown; hideEvent stops it.
  Timer->start();
  // The area takes the focus, so key presses start there and reach the dialog's keyPressEvent.
  area_->setFocus();
}

void TFormObject3D::hideEvent(QHideEvent* event) {
  Timer->stop();
  QDialog::hideEvent(event);
}

// --- Status, caption, cursor ---

void TFormObject3D::UpdateStatus() {
  const CObject3D* o = Current();
  // Nothing is written while the pointer is over the side panel or when there is no current
  // object.
  if (!o || lastX_ >= PageControl->x()) return;
  const bool alt = IsKeydown(kVk3DAlt);
  std::u16string text;
  bool set = false;
  // Camera distance and angle show while Alt is held, or in mode 0 with the select tool; modes 1
  // and 2 then overwrite that text.
  if (alt || (StatusMode == 0 && View->tool == kTool3DSelect)) {
    text = Str(10) + Int3DText(static_cast<int>(Scene.camera.distance)) + u" cm / " + Str(11) +
           Int3DText(Degrees3D(Scene.camera.ry)) + u" deg ";
    set = true;
  }
  // Mode 1 shows the current object's three rotations; mode 2 shows one of two texts, depending on
  // whether the object is the stage.
  if (StatusMode == 1) {
    text = Str(4) + Int3DText(Degrees3D(o->ry)) + u" deg / " + Str(5) + Int3DText(Degrees3D(o->rx)) +
           u" deg / " + Str(6) + Int3DText(Degrees3D(o->rz)) + u" deg " + Str(7);
    set = true;
  } else if (StatusMode == 2) {
    text = o->IsStage() ? Str(9) : Str(8);
    set = true;
  }
  // When no case applies, the bar keeps its last message.
  if (set) StatusBar->showMessage(QString::fromStdU16String(text));
}

void TFormObject3D::UpdateCaption() { setWindowTitle(NStr(View->tool == kTool3DMove ? 21 : 20)); }

void TFormObject3D::UpdateCursor() {
  const CObject3D* o = Current();
  if (!o) return;
  TakeKeys();
  int shape = Qt::ArrowCursor;
  // Zoom takes priority over the camera key, and the camera key over the move and rotate tools.
  if (View->ZoomKeyDown()) {
    shape = -15;  // the application's zoom-in cursor
  } else if (View->CameraKeyDown()) {
    shape = Qt::OpenHandCursor;
  } else if (View->tool == kTool3DMove || View->tool == kTool3DRotate) {
    if (o->CanMove()) {
      shape = View->tool == kTool3DMove ? Qt::SizeAllCursor : Qt::ArrowCursor;
    } else {
      // An object that cannot move shows the forbidden cursor unless Alt is held.
      shape = IsKeydown(kVk3DAlt) ? Qt::ArrowCursor : Qt::ForbiddenCursor;
    }
  }
  // Over the side panel, the arrow always wins.
  if (lastX_ >= ViewWidth()) shape = Qt::ArrowCursor;
  // The cursor is set only when its shape changes, so the timer does not reapply it on every tick.
  if (shape == cursorShape_) return;
  cursorShape_ = shape;
  if (shape == -15) {
    area_->setCursor(ScreenCursor(15));
  } else {
    area_->setCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
  }
}

// --- Input ---

void TFormObject3D::FormMouseDown(int button, int x, int y) {
  TakeKeys();
  button_ = button;
  const ViewWindow hwnd = ToViewWindow(area_);
  // The current index is compared before and after the press, with -1 for an empty list, so the
  // pages refresh only when the selection changes.
  const int before = List.Empty() ? -1 : List.current;
  // Left of the side panel, the view takes the press and returns without a full redraw.
  if (x < ViewWidth()) {
    View->OnMouseDown(hwnd, x, y, button);
    const int after = List.Empty() ? -1 : List.current;
    if (after != before) {
      UpdateControl();
      ListPanel.UpdateView(hwnd);
    }
    UpdateCaption();
    return;
  }
  // Below the tool row the list panel takes the press. In the row, x picks a tool in 24 px steps:
  // dx = 30 selects tool 1, and presses past 71 select nothing.
  if (y >= kObject3DToolRow) {
    ListPanel.OnMouseDown(hwnd, x, y, button);
    const int after = List.Empty() ? -1 : List.current;
    if (after != before) UpdateControl();
  } else {
    const int dx = x - ViewWidth();
    if (dx >= 0 && dx <= 3 * kObject3DToolWidth - 1) {
      View->tool = dx / kObject3DToolWidth;
      StatusBar->showMessage(NStr(View->tool));
    }
  }
  const CursorHandle cursor = BeginWaitCursor();
  UpdateView();
  EndWaitCursor(cursor);
  UpdateCaption();
}

void TFormObject3D::FormMouseMove(int x, int y) {
  // lastX_ feeds UpdateCursor and UpdateStatus, so it is stored first.
  lastX_ = x;
  UpdateCursor();
  TakeKeys();
  const int r = View->OnMouseMove(ToViewWindow(area_), x, y);
  // The view's answer chooses the status: refused gives mode 2, an angle set gives mode 1, and
  // anything else gives mode 0.
  StatusMode = r == kView3DRefused ? 2 : r == kView3DAngleSet ? 1 : 0;
  UpdateStatus();
  if (x >= ViewWidth()) {
    ListPanel.OnMouseMove(x, y);
    ListPanel.UpdateView(ToViewWindow(area_));
  }
}

void TFormObject3D::FormMouseUp(int button, int x, int y) {
  const CursorHandle cursor = BeginWaitCursor();
  TakeKeys();
  const ViewWindow hwnd = ToViewWindow(area_);
  View->OnMouseUp(hwnd, x, y, button);
  // The view gets every release, even over the panel, so a drag that ends there still finishes.
  if (x >= ViewWidth()) ListPanel.OnMouseUp(hwnd, x, y, button);
  CameraUpdateRule();
  // After a release with the rotate tool, the status shows the object's angles.
  if (View->tool == kTool3DRotate) {
    StatusMode = 1;
    UpdateStatus();
  }
  EndWaitCursor(cursor);
}

void TFormObject3D::FormDblClick() {
  // Only double clicks over the side panel open a property dialog; -1 from the list means no item
  // was hit.
  if (lastX_ < ViewWidth()) return;
  const int i = ListPanel.OnDoubleClick(ToViewWindow(area_));
  if (i != -1) Prop(i);
}

void TFormObject3D::FormMouseWheel(bool up) {
  TakeKeys();
  if (up) {
    View->OnWheelUp(ToViewWindow(area_));
  } else {
    View->OnWheelDown(ToViewWindow(area_));
  }
  UpdateStatus();
  CameraUpdateRule();
}

void TFormObject3D::FormKeyDown(int virtualKey) {
  TakeKeys();
  View->OnKeyDown(ToViewWindow(area_), virtualKey);
  for (int tool = 0; tool < 3; ++tool) {
    // Digits 1 to 3 on either keyboard select tools 0 to 2; when several are held, the highest one
    // wins because the loop runs upward.
    if (IsKeydown(static_cast<uint16_t>(kVk3DDigit1 + tool)) ||
        IsKeydown(static_cast<uint16_t>(kVk3DNumpad1 + tool))) {
      View->tool = tool;
      UpdateView();
      StatusBar->showMessage(NStr(tool));
    }
  }
  UpdateCursor();
}

void TFormObject3D::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Escape, Return and Enter keep the dialog's usual close and accept handling.
  if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
    QDialog::keyPressEvent(event);
    return;
  }
  const uint16_t vk = QtKeyToVirtualKey(key, event->modifiers());
  // Keys without a virtual code are still accepted, so they stop here.
  if (vk != 0) FormKeyDown(vk);
  event->accept();
}

void TFormObject3D::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  // Only the vertical wheel counts, with one step per event whatever its size.
  if (dy != 0) FormMouseWheel(dy > 0);
  event->accept();
}

// --- Pages and the property dialog ---

void TFormObject3D::UpdateControl() {
  if (!Current()) return;
  const CursorHandle cursor = BeginWaitCursor();
  PageControl->UpdateControl();
  EndWaitCursor(cursor);
}

void TFormObject3D::CameraUpdateRule() { PageControl->UpdateCameraButton(); }

void TFormObject3D::Prop(int index) {
  // An index outside the list opens nothing.
  if (index < 0 || index >= List.Count()) return;
  TObject3DPropTarget target;
  target.list = &List;
  target.newObjectColor = &NewColor;
  target.UpdateView = [this] { UpdateView(); };
  // Without a host, the target keeps its default background.
  if (host_) target.background = host_->MangaSystem().BGColor();
  TFormObject3DProperty::Prop(this, target, index);
  // The view is redrawn afterwards in every case.
  UpdateView();
}

}  // namespace sarn
