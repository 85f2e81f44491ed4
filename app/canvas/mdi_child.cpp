#include "app/canvas/mdi_child.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabletEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/canvas/canvas_host.h"
#include "app/canvas/canvas_presenter.h"
#include "app/canvas/canvas_widget.h"
#include "app/canvas/mouse_button.h"
#include "app/canvas/tool_cursor.h"
#include "app/l10n/child_str.h"
#include "app/l10n/main_str.h"
#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_system.h"
#include "engine/document/undo_redo_act.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/mouse_util.h"
#include "engine/devtools/debug_log.h"
#include "engine/input/manga_tool.h"
#include "engine/input/tablet.h"
#include "engine/ops/event_div_frame.h"
#include "engine/ops/event_layer_move.h"
#include "engine/raster/rect.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"
#include "engine/util/tick.h"
#include "engine/util/units.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/qt/key_map.h"
#include "platform/qt/qt_view_surface.h"
#include "platform/qt/qt_text.h"

// The resources of a static library are registered by hand.
static void InitMaterialResources() { Q_INIT_RESOURCE(canvas_materials); }

namespace sarn {

int TMDIChild::transformFilterIndex = 1;

namespace {


std::u16string Ascii(const char* s, size_t n) { return std::u16string(s, s + n); }

std::u16string Number(long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return Ascii(buf, static_cast<size_t>(r.ptr - buf));
}

// Keeps the handlers of one window from nesting: events pumped by a long operation
// or a modal menu come back here while the first handler still runs.
class CDepth {
 public:
  explicit CDepth(int* depth) : depth_(depth) { ++*depth_; }
  ~CDepth() { --*depth_; }
  CDepth(const CDepth&) = delete;
  CDepth& operator=(const CDepth&) = delete;

 private:
  int* depth_;
};

constexpr int kPanelWidths[5] = {80, 110, 110, 60, 50};

// The material bar's pictures in slot order: rotate, up, down, delete, properties.
constexpr const char* kMaterialIconNames[CMangaViewAux::kMaterialIcons] = {"ROT", "UP", "DOWN", "DELETE", "PROP"};

// A picture of the resources as an engine image; empty when it is missing.
CImage32 ResourceImage(const QString& path) {
  const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32);
  if (picture.isNull()) return CImage32();
  CImage32 image(picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      image.PixelSet(x, y, TBpp32(static_cast<uint8_t>(qBlue(row[x])), static_cast<uint8_t>(qGreen(row[x])),
                                  static_cast<uint8_t>(qRed(row[x])), static_cast<uint8_t>(qAlpha(row[x]))));
    }
  }
  return image;
}
constexpr int kTransformPanelHeight = 64;

}  // namespace

// ---------------------------------------------------------------- texts

std::u16string ChildCaption(const std::u16string& path, double zoom) {
  std::u16string title = path;
  if (path != u"Untitled") {
    const size_t slash = path.find_last_of(u'/');
    const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    title = name + u" - " + path;
  }
  return title + u" ( " + Number(static_cast<long long>(zoom * 100.0)) + u"% )";
}

std::u16string ZoomPanelText(double zoom, bool mirrored) {
  std::u16string text = Number(static_cast<long long>(zoom * 100.0)) + u"%";
  if (mirrored) text += ChildStr(6);
  return text;
}

std::u16string PixelPanelText(int w, int h) { return Number(w) + u" * " + Number(h) + u" pixel"; }

std::u16string CmPanelText(int w, int h, int dpi, char16_t decimalPoint) {
  auto cm = [&](int px) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, Pixel2Cm(px, dpi), std::chars_format::fixed, 2);
    std::u16string s = Ascii(buf, static_cast<size_t>(r.ptr - buf));
    for (char16_t& c : s) {
      if (c == u'.') c = decimalPoint;
    }
    return s;
  };
  return cm(w) + u" * " + cm(h) + u" cm";
}

std::u16string DpiPanelText(int dpi) { return Number(dpi) + u"dpi"; }

bool ContextMenuWanted(int button, int x, int y, int downX, int downY, uint64_t now, uint64_t middleDownTick,
                       bool noKeyHeld) {
  if (!noKeyHeld) return false;
  if (button == 2) return x == downX && y == downY;
  if (button == 4) {
    const uint64_t held = now >= middleDownTick ? now - middleDownTick : 0;
    return std::abs(downX - x) <= 9 && std::abs(downY - y) <= 9 && held <= 299;
  }
  return false;
}

void EdgeScrollStep(int x, int y, int w, int h, int* dx, int* dy) {
  *dx = x >= w - 2 ? -40 : (x < 3 ? 40 : 0);
  *dy = y >= h - 2 ? -40 : (y < 3 ? 40 : 0);
}

// ---------------------------------------------------------------- life cycle

TMDIChild::TMDIChild(CMangaSystem* system, QWidget* parent)
    : QMdiSubWindow(parent),
      eventView_(&view, nullptr),
      undoView_(&view, nullptr),
      tablet_(&event, CanvasHost().Tablet()) {
  setObjectName(QStringLiteral("TMDIChild"));
  setAttribute(Qt::WA_DeleteOnClose);
  popupMenu = [](QMenu* menu, const QPoint& screen) { menu->exec(screen); };
  // The window menu keeps its items but not their keys: the main window's commands
  // carry those (File > Close has Ctrl+W), and two actions on one key in one window
  // make Qt trigger neither.
  if (QMenu* menu = systemMenu()) {
    for (QAction* action : menu->actions()) action->setShortcuts({});
  }
  FormCreate(system);
}

void TMDIChild::FormCreate(CMangaSystem* system) {
  InstallCanvasPresenter();
  // Files dragged from the file manager become layers of this document.
  setAcceptDrops(true);
  auto* body = new QWidget(this);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  canvas_ = new CCanvasWidget(this, &view, body);
  ScrollBarX = new QScrollBar(Qt::Horizontal, body);
  ScrollBarX->setObjectName(QStringLiteral("ScrollBarX"));
  ScrollBarX->setFixedHeight(18);
  ScrollBarY = new QScrollBar(Qt::Vertical, body);
  ScrollBarY->setObjectName(QStringLiteral("ScrollBarY"));
  ScrollBarY->setFixedWidth(19);
  for (QScrollBar* bar : {ScrollBarX, ScrollBarY}) {
    bar->setEnabled(false);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setRange(0, 0);
    connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollBarScroll(); });
  }
  StatusBar = new QStatusBar(body);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  for (int i = 0; i < 5; ++i) {
    panels_[i] = new QLabel(StatusBar);
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    if (i < 4) {
      panels_[i]->setFixedWidth(kPanelWidths[i]);
      StatusBar->addWidget(panels_[i]);
    } else {
      panels_[i]->setMinimumWidth(kPanelWidths[i]);
      StatusBar->addWidget(panels_[i], 1);
    }
  }
  grid->addWidget(canvas_, 0, 0);
  grid->addWidget(ScrollBarY, 0, 1);
  grid->addWidget(ScrollBarX, 1, 0);
  grid->addWidget(StatusBar, 2, 0, 1, 2);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(0, 1);

  // The transform panel lies over the bottom of the canvas, outside the layout.
  PanelTransform = new QWidget(body);
  PanelTransform->setObjectName(QStringLiteral("PanelTransform"));
  PanelTransform->setAutoFillBackground(true);
  // The hint on top, the controls in a row below it.
  auto* column = new QVBoxLayout(PanelTransform);
  column->setContentsMargins(6, 3, 6, 3);
  column->setSpacing(2);
  auto* row = new QHBoxLayout();
  LabelTransform = new QLabel(PanelTransform);
  LabelTransform->setMinimumWidth(1);
  SpeedButtonLeft = new QToolButton(PanelTransform);
  SpeedButtonLeft->setArrowType(Qt::LeftArrow);
  SpeedButtonRight = new QToolButton(PanelTransform);
  SpeedButtonRight->setArrowType(Qt::RightArrow);
  CheckBoxPersp = new QCheckBox(PanelTransform);
  CheckBoxPersp->setChecked(true);
  ComboBoxFilter = new QComboBox(PanelTransform);
  ComboBoxFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  BitBtnOk = new QPushButton(PanelTransform);
  BitBtnCancel = new QPushButton(PanelTransform);
  column->addWidget(LabelTransform);
  column->addLayout(row);
  for (QWidget* w :
       std::initializer_list<QWidget*>{SpeedButtonLeft, SpeedButtonRight, CheckBoxPersp, ComboBoxFilter}) {
    row->addWidget(w);
  }
  row->addStretch(1);
  row->addWidget(BitBtnOk);
  row->addWidget(BitBtnCancel);
  PanelTransform->hide();
  connect(BitBtnOk, &QPushButton::clicked, this, [this] { ApplyTransform(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] { CancelTransform(); });
  connect(SpeedButtonLeft, &QToolButton::clicked, this, [this] { TransformRot(false); });
  connect(SpeedButtonRight, &QToolButton::clicked, this, [this] { TransformRot(true); });
  connect(CheckBoxPersp, &QCheckBox::clicked, this, [this](bool on) {
    if (transformPerspective) transformPerspective(on);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FormResize();
    QApplication::restoreOverrideCursor();
  });

  PopupMenuBrush = new QMenu(this);
  PopupMenuBrush->setObjectName(QStringLiteral("PopupMenuBrush"));
  PopupMenuShape = new QMenu(this);
  PopupMenuShape->setObjectName(QStringLiteral("PopupMenuShape"));
  PopupMenuDiv = new QMenu(this);
  PopupMenuDiv->setObjectName(QStringLiteral("PopupMenuDiv"));
  setWidget(body);

  // The views the engine calls back draw on this window's canvas.
  eventView_ = CCanvasEventView(&view, Window());
  undoView_ = CCanvasUndoView(&view, Window());
  cursorInside = false;
  core = std::make_unique<CMangaEngine>(CanvasHost().Align(), system);
  view.scrollBarX = ScrollBarX;
  view.scrollBarY = ScrollBarY;
  BindDocument();
  InitMaterialResources();
  for (int i = 0; i < CMangaViewAux::kMaterialIcons; ++i) {
    const CImage32 icon = ResourceImage(QStringLiteral(":/materials/%1.png").arg(QLatin1String(kMaterialIconNames[i])));
    if (icon.width > 0) view.aux->SetMaterialOpIcon(i, icon);
  }

  LabelTransform->setText(Q(ChildStr(30)));
  CheckBoxPersp->setText(Q(ChildStr(31)));
  BitBtnOk->setText(Q(ChildStr(33)));
  BitBtnCancel->setText(Q(ChildStr(34)));
  ComboBoxFilter->clear();
  for (int id = 35; id <= 37; ++id) ComboBoxFilter->addItem(Q(ChildStr(id)));
  ComboBoxFilter->setCurrentIndex(transformFilterIndex);
  // Connected once filled: filling must not overwrite the shared choice.
  connect(ComboBoxFilter, &QComboBox::currentIndexChanged, this, [](int i) {
    if (i >= 0) transformFilterIndex = i;
  });
  const QRect place = CanvasHost().ChildPlacement();
  resize(place.width(), place.height());
  // The wheel and the keys keep acting on the canvas while one of these has the focus.
  ComboBoxFilter->installEventFilter(this);
  CheckBoxPersp->installEventFilter(this);
  // Pen proximity is told to the application object only.
  qApp->installEventFilter(this);
  ConnectDocumentOperations();
}

void TMDIChild::ConnectDocumentOperations() {
  // The floating selection's transform and the panel division, through the document
  // operations; a window's owner may replace any of them.
  applyTransform = [this](int filterIndex) -> int {
    return view.floating ? EventLayerTransform(&event, view.floating.get(), filterIndex) : 0;
  };
  cancelTransform = [this] {
    if (view.floating && view.floating->Transforming()) view.floating->CancelTransform();
  };
  transformRotate = [this](double step) {
    if (view.floating) view.floating->SetTransformRot(view.floating->TransformRot() + step);
  };
  transformPerspective = [this](bool on) {
    if (view.floating) view.floating->perspective = on;
  };
  canDivFrameRect = [this](int x, int y) {
    int index = -1;
    return CanEventDivFrameRect(&event, x, y, &index);
  };
  divFrameRect = [this](int x, int y, bool rows) -> int {
    EventDivFrameRect(&event, x, y, rows);
    return fuLayerView;
  };
  divFrameRectN = [this](int x, int y, int rows, int columns, int marginX, int marginY, int unit) -> int {
    EventDivFrameRectN(&event, x, y, rows, columns, marginX, marginY, unit);
    return fuLayerView;
  };
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
      // Without the leave, the hub would keep dropping mouse strokes for the pen.
      if (watched == qApp) Dispatch(tablet_.OnProximity(e->type() == QEvent::TabletEnterProximity));
      return false;
    default:
      break;
  }
  if (watched != ComboBoxFilter && watched != CheckBoxPersp) return QMdiSubWindow::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::Wheel: {
      const int dy = static_cast<QWheelEvent*>(e)->angleDelta().y();
      if (dy < 0) FormMouseWheelDown();
      if (dy > 0) FormMouseWheelUp();
      return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(e);
      const int vk = QtKeyToVirtualKey(key->key(), key->modifiers());
      if (vk == 0) break;
      if (e->type() == QEvent::KeyPress) {
        FormKeyDown(vk);
      } else if (!key->isAutoRepeat()) {
        FormKeyUp(vk);
      }
      return true;
    }
    default:
      break;
  }
  return QMdiSubWindow::eventFilter(watched, e);
}

void TMDIChild::BindDocument() {
  view.Initialize(core.get());
  // The hub keeps its own reference to the document: it follows every new one.
  event.Initialize(&eventView_, core.get(), &MangaTool(), &undo, CanvasHost().Control(),
                   CanvasHost().Tablet());
}

TMDIChild::~TMDIChild() {
  // A stroke still open is committed while its document exists.
  if (core) event.InitStates(true);
  if (canvas_) canvas_->paintHook = nullptr;
  view.scrollBarX = nullptr;
  view.scrollBarY = nullptr;
  view.Initialize(nullptr);
  event.Initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  core.reset();
}

ViewWindow TMDIChild::Window() const { return ToViewWindow(canvas_); }

void TMDIChild::SetCore(std::unique_ptr<CMangaEngine> engine) {
  if (!engine) return;
  event.InitStates(true);
  undo.Clear();
  // A stroke's watch belongs to the document it began on.
  pressWatch_.reset();
  strokeShort_ = false;
  core = std::move(engine);
  // Documents are built before their window (new pages, opened files and images),
  // without the ruler and snap state: each shares the snap palette's one state, so
  // that its rulers are drawn and its strokes and shapes follow them.
  if (!core->align) core->align = CanvasHost().Align();
  BindDocument();
  view.AddDirty();
  FormResize();
}

void TMDIChild::FormPlace() {
  const QRect place = CanvasHost().ChildPlacement();
  int count = 1;
  if (QMdiArea* area = mdiArea()) {
    count = 0;
    for (QMdiSubWindow* w : area->subWindowList()) count += qobject_cast<TMDIChild*>(w) ? 1 : 0;
    if (!area->subWindowList().contains(this)) ++count;
  }
  const int shift = 25 * (count - 1);
  setGeometry(place.left() + shift, place.top() + shift, place.width(), place.height());
  placed_ = true;
}

void TMDIChild::showEvent(QShowEvent* e) {
  if (!placed_) FormPlace();
  QMdiSubWindow::showEvent(e);
}

void TMDIChild::resizeEvent(QResizeEvent* e) {
  QMdiSubWindow::resizeEvent(e);
  PlaceTransformPanel();
}

void TMDIChild::closeEvent(QCloseEvent* e) {
  if (!FormCloseQuery()) {
    e->ignore();
    RefreshFrameHover();
    return;
  }
  QMdiSubWindow::closeEvent(e);
}

// A message box the close showed told this window that the pointer left it (a window a
// modal box blocks is left), and the frame forgets the title-bar button under the
// pointer until the pointer moves again: a click on the close button made without a
// move would do nothing. The frame is shown where the pointer is now.
void TMDIChild::RefreshFrameHover() {
  const QPoint global = QCursor::pos();
  if (QApplication::widgetAt(global) != this) return;
  QMouseEvent move(QEvent::MouseMove, mapFromGlobal(QPointF(global)), QPointF(global), Qt::NoButton, Qt::NoButton,
                   QGuiApplication::keyboardModifiers());
  QMdiSubWindow::mouseMoveEvent(&move);
}

bool TMDIChild::FormCloseQuery() {
  // A pending transform ends first, even when the close is then refused; one whose
  // part cannot be put back yet keeps the window open.
  if (transforming) CancelTransform();
  if (transforming) return false;
  if (!core) return true;
  if (core->busy || view.filter->previewActive || CanvasHost().ProgressVisible() || depth_ > 0) return false;
  if (undo.changeCount == 0 || !core->modified) return true;
  const std::u16string text = ChildStr(5) + u"\n\n" + core->title;
  switch (ShowDialog(Window(), text, kDialogQuestion, kDialogYesNoCancel)) {
    case kDialogResultNo:
      return true;
    case kDialogResultYes:
      if (core->title == u"Untitled") {
        // The window stays open whatever the dialog does; the user closes it again.
        if (saveProjectAs) saveProjectAs();
        return false;
      }
      if (saveProject && saveProject(core->title)) return true;
      ShowDialog(Window(), MainStr(46), kDialogWarning, kDialogOk);
      return false;
    default:
      return false;
  }
}

// Not in the middle of a gesture: points being entered click by click refer to the
// document as it is and are committed against it.
bool TMDIChild::CanUndo() const {
  return undo.CanUndo() && !event.mouse->buttonDown && !event.brush->drawing && event.polygonPoints.empty();
}

bool TMDIChild::CanRedo() const {
  return undo.CanRedo() && !event.mouse->buttonDown && !event.brush->drawing && event.polygonPoints.empty();
}

int TMDIChild::UndoRedo(int mode) {
  if (Refused() || !(mode == 0 ? CanUndo() : CanRedo())) return 0;
  CDepth depth(&depth_);
  int kind = -1;
  int flags = UndoRedoAct(mode, Window(), core.get(), &undoView_, &undo, &kind);
  // Pixels put back change the page the navigator shows, not only its frame: its
  // preview is rendered again (a filter's undo would otherwise still show the
  // filtered page).
  if (flags & fuNaviView) flags |= fuNaviResize;
  CanvasHost().FormUpdate(flags);
  UpdateCaption();
  return flags;
}

// ---------------------------------------------------------------- refresh

void TMDIChild::UpdateView() {
  if (!core || core->busy) return;
  view.UpdateView(Window());
  RedrawAnts();
  UpdateCaption();
}

void TMDIChild::UpdateViewDirty() {
  if (!core || core->busy) return;
  view.UpdateViewDirty(Window());
  RedrawAnts();
  UpdateCaption();
}

void TMDIChild::UpdateDisplay() {
  view.DisplayView(Window());
  UpdateCaption();
}

bool TMDIChild::DrawPendingPicture() {
  if (!view.RedrawPending()) return true;
  if (!core || core->busy) return false;
  // Runs from a paint: a shortage is noted, never thrown into Qt's event loop.
  ShortageSafe([this] {
    view.UpdateView(Window());
    return true;
  }, false);
  return !view.RedrawPending();
}

void TMDIChild::FormResize() {
  if (!core || core->busy || !canvas_) return;
  const int w = std::max(canvas_->width(), 1);
  const int h = std::max(canvas_->height(), 1);
  view.event->OnResize(w, h);
  PlaceTransformPanel();
  if (transforming != panelShown_) {
    panelShown_ = transforming;
    PanelTransform->setVisible(transforming);
    // A transform must not start in the middle of a stroke.
    if (transforming) CanvasHost().FormUpdate(event.OnTransformStart());
  }
  view.UpdateView(Window());
  UpdateCaption();
  CanvasHost().FormUpdate(fuNaviView);
}

void TMDIChild::PlaceTransformPanel() {
  if (!PanelTransform || !canvas_) return;
  const QRect c = canvas_->geometry();
  PanelTransform->setGeometry(c.left(), c.bottom() + 1 - kTransformPanelHeight, c.width(),
                              kTransformPanelHeight);
  PanelTransform->raise();
}

void TMDIChild::ResizeScrollBar() { view.ResizeScrollBar(); }
void TMDIChild::CorrectScrollBar() { view.CorrectScrollBar(); }
void TMDIChild::DisplayLayerPreview(int) { UpdateView(); }

void TMDIChild::ClearKeyState() {
  event.keySequence.Clear();
  event.keyState = 0;
}

void TMDIChild::InitStates(bool withKeys) { event.InitStates(withKeys); }
void TMDIChild::ClearScrollCache() { view.DisposeScrollCache(); }

void TMDIChild::DrawAnts(int phase) {
  if (!core || core->busy) return;
  antsPhase_ = phase;
  // A selection being dragged shows its ants where it would land.
  const int dx = static_cast<int>(std::floor(event.SelectMoveX() + 0.5));
  const int dy = static_cast<int>(std::floor(event.SelectMoveY() + 0.5));
  // While polygon points are being placed the ants show even with the tint alone.
  const bool pointInput = !event.polygonPoints.empty();
  view.event->OnAnts(Window(), phase, dx, dy, pointInput, CanvasHost().LayerPreviewShowing());
}

void TMDIChild::RedrawAnts() {
  // A new picture covers the ants; they come back at once, not a tick later, except
  // where the ants timer would not draw them either.
  if (!StrokeOrHandActive() && !CanvasHost().ProgressVisible()) DrawAnts(antsPhase_);
}

void TMDIChild::UpdateCursorAndCaption() {
  UpdateCaption();
  UpdateCursor(ToolCursor());
}

bool TMDIChild::StrokeOrHandActive() const { return event.brush->drawing || event.handPrepared; }
bool TMDIChild::DragInProgress() const { return event.mouse->buttonDown; }

int TMDIChild::ToolChanged() {
  const int flags = event.OnToolChanged();
  CanvasHost().FormUpdate(flags);
  return flags;
}

int TMDIChild::LayerStateChanged() {
  const int flags = event.OnLayerStateChanged();
  CanvasHost().FormUpdate(flags);
  return flags;
}

// ---------------------------------------------------------------- input

bool TMDIChild::Refused() const {
  return !core || core->busy || view.filter->previewActive || CanvasHost().ProgressVisible() || depth_ > 0;
}

void TMDIChild::Dispatch(int flags) { CanvasHost().FormUpdate(flags); }

void TMDIChild::FormMouseDown(int button, int x, int y) {
  if (Refused()) return;
  CDepth depth(&depth_);
  buttonType = button == 2 ? 2 : (button == 4 ? 4 : 1);
  pressHeld_ = (QGuiApplication::mouseButtons() & QtMouseButton(buttonType)) != 0;
  releaseLost_ = false;
  if (buttonType == 4) middleDownTick = NTick();
  downX = x;
  downY = y;
  CanvasHost().UpdateIriNuki();
  if (event.keyState == 10) {
    // A straight brush line: each press ends one segment of it.
    if (DebugLog().Visible()) DebugLog().PushString(u"Straight:");
    StrokeDebugLog(true);
  }
  const CMemoryWatch press;
  DispatchGesture([&] { return event.OnMouseDown(buttonType, x, y, MousePressure()); });
  // A press that ran short after lifting a part (its redraw, say) has told so with a
  // message box, which takes the release: the part goes back rather than float on
  // over its cut layer.
  if (press.Short() && view.floating && view.floating->MoveActive() && view.floating->CancelMovePart()) {
    view.AddDirty();
    UpdateView();
    Dispatch(fuLayerView | fuNaviResize);
  }
  // The stroke's own watch starts after the press, whose shortage has been told.
  WatchMemory(pressWatch_);
  strokeShort_ = false;
  // A message box the press showed may have taken the release.
  ReleaseLost();
  UpdateCaption();
  UpdateCursor(ToolCursor());
}

void TMDIChild::FormMouseMove(int x, int y) {
  if (!core) return;
  const uint64_t start = NTick();
  UpdateCursor(ToolCursor());
  view.event->OnMouseMove(x, y);
  // Moves reach the hub also while busy; the hub's own tests decide what they do.
  Dispatch(StrokeMove(x, y));
  if (event.handPrepared && event.mouse->buttonDown) {
    const uint64_t now = NTick();
    CanvasHost().NaviFpsCaption(static_cast<int>(now > start ? now - start : 0));
  }
  ScrollDebugLog(KeyHeld(event, 0x20));
  UpdateCaption();
  CheckCursorInside(x, y);
  ReleaseLost();
  // The move may have changed what the pointer is over (a handle, the canvas edge).
  UpdateCursor(ToolCursor());
}

void TMDIChild::FormMouseUp(int button, int x, int y) {
  if (Refused()) return;
  CDepth depth(&depth_);
  pressHeld_ = releaseLost_ = false;
  if (PanelTransform->isVisible()) {
    // The handles' drags change the view's transform state directly: Apply follows it.
    transformChanged = view.floating && view.floating->TransformEnabled();
    BitBtnOk->setEnabled(transformChanged);
  }
  const bool strokeOpen = event.brush->drawing;
  {
    // A stroke that ran short anywhere from its press on is taken back whole here,
    // and said once.
    DispatchGesture([&] { return event.OnMouseUp(buttonType, x, y, MousePressure()); },
                    pressWatch_ ? &*pressWatch_ : nullptr);
    pressWatch_.reset();
    strokeShort_ = false;
  }
  ClearIdleRubberBand();
  StrokeDebugLog(strokeOpen);
  ContextMenu(button, x, y);
  AddTextAt(x, y);
  CanvasHost().NaviClearCaption();
  CanvasHost().NaviUpdateControl();
  CanvasHost().UndoUpdateControl();
  UpdateCaption();
  UpdateCursor(ToolCursor());
}

void TMDIChild::ContextMenu(int button, int x, int y) {
  if (!ContextMenuWanted(button, x, y, downX, downY, NTick(), middleDownTick, event.NoKeydown())) return;
  const QPoint screen = canvas_->mapToGlobal(QPoint(x, y));
  const CMangaTool& tool = event.tool ? *event.tool : MangaTool();
  QMenu* menu = nullptr;
  if (tool.IsBrush()) {
    const CMangaAlign* align = core->align;
    const bool curvePick = align && align->Brush() == 6 && align->rulerEntry;
    const int64_t mode = event.control ? event.control->lineMode : 0;
    const bool clickedPoints = mode == 2 || mode == 3 || mode == 6;
    if (!curvePick && !clickedPoints) menu = PopupMenuBrush;
  } else if (tool.IsSelect() || tool.IsFill()) {
    if (!(tool.IsSelectPolygon() || tool.IsFillPolygon() || tool.IsFillLine() || tool.IsFillFrame())) {
      menu = PopupMenuShape;
    }
  } else if (!tool.IsView()) {
    menu = PopupMenuDiv;
  }
  if (!menu) return;
  pressImageX = event.mouse->pressImageX;
  pressImageY = event.mouse->pressImageY;
  pointerImageX = event.mouse->snapX;
  pointerImageY = event.mouse->snapY;
  PrepareMenu(menu);
  if (popupMenu) popupMenu(menu, screen);
}

void TMDIChild::AddTextAt(int x, int y) {
  // Both the press and the release must be free places for a new text.
  double ix = 0, iy = 0;
  view.ClientToImage(x, y, &ix, &iy);
  const int qx = static_cast<int>(ix);
  const int qy = static_cast<int>(iy);
  const int px = static_cast<int>(event.mouse->pressImageX);
  const int py = static_cast<int>(event.mouse->pressImageY);
  if (event.CanAddText(px, py) && event.CanAddText(qx, qy)) CanvasHost().ObjectAddText(qx, qy);
}

void TMDIChild::FormDblClick() {
  if (Refused()) return;
  CDepth depth(&depth_);
  DispatchGesture([&] { return event.OnMouseDouble(); });
  // A double click on a text object or a text layer opens its editor.
  int textObject = -1;
  if (event.CanEditTextVector(&textObject, true)) {
    CanvasHost().ObjectPopupProp(textObject);
    event.afterTextPopup = true;
  }
  int textLayer = -1;
  if (event.CanEditTextLayer(&textLayer)) {
    CanvasHost().LayerPopupProp(textLayer);
    event.afterTextPopup = true;
  }
  ClearIdleRubberBand();
  UpdateCaption();
  UpdateCursor(ToolCursor());
}

void TMDIChild::ClearIdleRubberBand() {
  // A band outlives its gesture only while points are being entered click by click.
  if (!event.mouse->buttonDown && event.polygonPoints.empty()) eventView_.ClearRubberBand();
}

void TMDIChild::FormKeyDown(int virtualKey) {
  if (Refused() || CanvasHost().LayerPreviewShowing()) return;
  CDepth depth(&depth_);
  if (virtualKey == 18 && event.keyState == 0) lastKeyTick = NTick();
  DispatchGesture([&] { return KeyDown(virtualKey); });
  UpdateCaption();
  UpdateCursor(ToolCursor());
}

void TMDIChild::FormKeyUp(int virtualKey) {
  if (Refused() || CanvasHost().LayerPreviewShowing()) return;
  CDepth depth(&depth_);
  lastKeyTick = NTick();
  const int keyStateBefore = event.keyState;
  DispatchGesture([&] { return KeyUp(virtualKey); });
  ClearIdleRubberBand();
  UpdateCaption();
  CanvasHost().NaviUpdateControl();
  CanvasHost().UndoUpdateControl();
  // A hand move by key ended: what its view updates took goes to the debug log.
  if (keyStateBefore == 1) CanvasHost().NaviAddLog();
  UpdateCursor(ToolCursor());
}

void TMDIChild::ReleaseKeysUp() {
  const uint8_t* held = event.keySequence.KeyState(0);
  for (int vk = 1; vk < CKeySequence::kKeys; ++vk) {
    if (held[vk] && !IsKeydown(static_cast<uint16_t>(vk))) FormKeyUp(vk);
  }
}

int TMDIChild::KeyDown(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 0xFFFF) return 0;
  return event.OnKeyDown(static_cast<uint16_t>(virtualKey));
}

int TMDIChild::KeyUp(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 0xFFFF) return 0;
  return event.OnKeyUp(static_cast<uint16_t>(virtualKey));
}

void TMDIChild::FormMouseWheelDown() {
  if (Refused()) return;
  ZoomIn(!cursorInside);
}

void TMDIChild::FormMouseWheelUp() {
  if (Refused()) return;
  ZoomOut(!cursorInside);
}

void TMDIChild::FormTablet(QTabletEvent* e) {
  const bool move = e->type() == QEvent::TabletMove;
  if (!core || (!move && Refused())) return;
  CDepth depth(&depth_);
  // A pen press reaches the window as this event alone, not as a mouse press.
  if (e->type() == QEvent::TabletPress) CanvasHost().UpdateIriNuki();
  Dispatch(tablet_.OnTabletEvent(e));
  UpdateCaption();
  UpdateCursor(ToolCursor());
}

void TMDIChild::ScrollBarScroll() {
  if (!core) return;
  view.EffectScrollBar();
  if (!core->busy) {
    view.UpdateView(Window());
    UpdateCaption();
  }
  CanvasHost().NaviUpdateView();
}

void TMDIChild::ZoomIn(bool centred) {
  if (!core) return;
  CursorHandle wait = BeginWaitCursor();
  const int flags = centred ? event.OnWheelDownCenter() : event.OnWheelDown();
  UpdateCaption();
  Dispatch(flags);
  // This window's bars follow the new zoom even when it is not the active one.
  view.ResizeScrollBar();
  CanvasHost().NaviUpdateControl();
  EndWaitCursor(wait);
}

void TMDIChild::ZoomOut(bool centred) {
  if (!core) return;
  CursorHandle wait = BeginWaitCursor();
  const int flags = centred ? event.OnWheelUpCenter() : event.OnWheelUp();
  UpdateCaption();
  Dispatch(flags);
  // This window's bars follow the new zoom even when it is not the active one.
  view.ResizeScrollBar();
  CanvasHost().NaviUpdateControl();
  EndWaitCursor(wait);
}

void TMDIChild::Zoom(double zoom) {
  if (!core) return;
  CursorHandle wait = BeginWaitCursor();
  const int flags = event.OnSetZoom(zoom);
  UpdateCaption();
  Dispatch(flags);
  // This window's bars follow the new zoom even when it is not the active one.
  view.ResizeScrollBar();
  CanvasHost().NaviUpdateControl();
  EndWaitCursor(wait);
}

void TMDIChild::FitWindow() {
  if (!core) return;
  CursorHandle wait = BeginWaitCursor();
  int w = view.ClientWidth();
  int h = view.ClientHeight();
  const bool rulers = core->system && core->system->rulerShow;
  if (rulers) {
    w -= 20;
    h -= 20;
  }
  if (w >= 10 && h >= 10) {
    int cw = core->width;
    int ch = core->height;
    if (view.info->rot != 0.0) {
      double rw = 0.0;
      double rh = 0.0;
      const NRECT whole(0, 0, core->width, core->height);
      MinRotRect(&whole, view.info->rot, &rw, &rh);
      cw = static_cast<int>(rw + 1.0);
      ch = static_cast<int>(rh + 1.0);
    }
    view.info->SetZoom(std::min(static_cast<double>(h) / ch, static_cast<double>(w) / cw) * 0.99);
    view.SetViewCenter();
    if (rulers) view.info->AddView(10.0, 10.0);
    FormResize();
    CanvasHost().NaviUpdateView();
  }
  EndWaitCursor(wait);
}

void TMDIChild::CheckCursorInside() {
  if (!canvas_) return;
  const QPoint p = canvas_->mapFromGlobal(QCursor::pos());
  CheckCursorInside(p.x(), p.y());
}

void TMDIChild::CheckCursorInside(int x, int y) {
  const int w = view.ClientWidth();
  const int h = view.ClientHeight();
  const bool inside = 2 <= x && x < w - 2 && 2 <= y && y < h - 2;
  if (inside != cursorInside) {
    if (CTablet* pen = event.tablet; pen && pen->opened && !event.mouse->buttonDown) pen->ClearCue();
    if (view.cursorOn && !event.mouse->buttonDown && core && !core->busy) view.UpdateView(Window());
    view.SetCursorInside(inside);
  }
  cursorInside = inside;
}

bool TMDIChild::EdgeScroll(bool wanted) {
  if (!core || !canvas_ || !wanted || transforming || cursorInside) return false;
  const QPoint p = canvas_->mapFromGlobal(QCursor::pos());
  int dx = 0;
  int dy = 0;
  EdgeScrollStep(p.x(), p.y(), view.ClientWidth(), view.ClientHeight(), &dx, &dy);
  if (dx == 0 && dy == 0) return false;
  view.info->AddViewOnWindow(dx, dy);
  view.CorrectScrollBar();
  UpdateView();
  return true;
}

bool TMDIChild::ReleaseLost() {
  if (pressHeld_ && !(QGuiApplication::mouseButtons() & QtMouseButton(buttonType))) releaseLost_ = true;
  return releaseLost_;
}

bool TMDIChild::EdgeScrollWanted() {
  if (!event.mouse->buttonDown) return false;
  // A release the canvas never saw ends the drag all the same: the view must not run
  // off while the pointer is on the menus and palettes, nor when a button goes down
  // on them.
  if (ReleaseLost()) return false;
  const CMangaTool& t = event.tool ? *event.tool : MangaTool();
  return t.IsSelectRect() || t.IsSelectEllipse() || t.IsFillRect() || t.IsFillEllipse() ||
         t.IsFillFrameRect() || t.IsGrad() || t.IsViewRuler();
}

// ---------------------------------------------------------------- caption and cursor

void TMDIChild::UpdateCaption() {
  if (!core) return;
  const double zoom = view.info->zoom;
  const QString title = Q(ChildCaption(core->title, zoom));
  if (windowTitle() != title) setWindowTitle(title);
  const char16_t point = static_cast<char16_t>(QLocale().decimalPoint().at(0).unicode());
  const std::u16string texts[5] = {ZoomPanelText(zoom, view.info->UseMirror()),
                                   PixelPanelText(core->width, core->height),
                                   CmPanelText(core->width, core->height, core->Dpi(), point),
                                   DpiPanelText(core->Dpi()), event.captionCoord};
  for (int i = 0; i < 5; ++i) {
    const QString text = Q(texts[i]);
    if (panels_[i]->text() != text) panels_[i]->setText(text);
  }
  CanvasHost().SetStatusText(0, event.captionTemporary);
  CanvasHost().SetStatusText(1, event.captionDefault);
}

QString TMDIChild::StatusText(int panel) const {
  return panel >= 0 && panel < 5 ? panels_[panel]->text() : QString();
}

int TMDIChild::ToolCursor() const {
  // While a document operation holds the lock every tool waits, also before the
  // hub has a document or a layer to ask about.
  if (EventLocked()) return 36;
  return event.Cursor();
}

void TMDIChild::UpdateCursor(int toolCursor) {
  const int screen = ScreenCursorOf(toolCursor);
  if (screen == screenCursor_) return;
  screenCursor_ = screen;
  if (canvas_) canvas_->setCursor(ScreenCursor(screen));
}

void TMDIChild::SetPaintHook(std::function<void(QPainter&)> hook) {
  if (canvas_) canvas_->paintHook = std::move(hook);
}

}  // namespace sarn
