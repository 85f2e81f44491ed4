#include "platform/qt/qt_ui_services.h"

#include <QApplication>
#include <QCursor>
#include <QInputEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "platform/qt/key_map.h"

namespace sarn {

namespace {
// Left and right variants of the modifier keys, which Windows also reports as down.
constexpr uint16_t kShift = 0x10, kControl = 0x11, kMenu = 0x12;
constexpr uint16_t kLShift = 0xA0, kRShift = 0xA1, kLControl = 0xA2, kRControl = 0xA3, kLMenu = 0xA4,
                   kRMenu = 0xA5;

CQtUiServices* g_installed = nullptr;
}  // namespace

bool IsPointerEvent(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

CQtUiServices::CQtUiServices() = default;

CQtUiServices::~CQtUiServices() {
  if (installed_) {
    disconnect(focusWatch_);
    if (qApp) qApp->removeEventFilter(this);
    SetUiServices(nullptr);
    if (g_installed == this) g_installed = nullptr;
  }
}

void CQtUiServices::Install() {
  if (installed_) return;
  if (qApp) {
    qApp->installEventFilter(this);
    focusWatch_ = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { FollowKeyboardFocus(); });
  }
  SetUiServices(this);
  g_installed = this;
  installed_ = true;
}

CQtUiServices* CQtUiServices::Installed() { return g_installed; }

CursorHandle CQtUiServices::BeginWaitCursor() {
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  ++waitDepth_;
  // The handle stands for the depth to return to, so nested pairs unwind in order.
  return reinterpret_cast<CursorHandle>(static_cast<intptr_t>(waitDepth_));
}

void CQtUiServices::EndWaitCursor(CursorHandle previous) {
  intptr_t depth = reinterpret_cast<intptr_t>(previous);
  while (waitDepth_ > 0 && waitDepth_ >= depth) {
    QApplication::restoreOverrideCursor();
    --waitDepth_;
  }
}

void CQtUiServices::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool CQtUiServices::IsKeyDown(uint16_t virtualKey) { return virtualKey < keys_.size() && keys_[virtualKey]; }

void CQtUiServices::SetKeyState(uint16_t virtualKey, bool down) {
  if (virtualKey == 0 || virtualKey >= keys_.size()) return;
  keys_[virtualKey] = down;
  switch (virtualKey) {
    case kShift: keys_[kLShift] = down; break;
    case kControl: keys_[kLControl] = down; break;
    case kMenu: keys_[kLMenu] = down; break;
    case kLShift: case kRShift: keys_[kShift] = keys_[kLShift] || keys_[kRShift]; break;
    case kLControl: case kRControl: keys_[kControl] = keys_[kLControl] || keys_[kRControl]; break;
    case kLMenu: case kRMenu: keys_[kMenu] = keys_[kLMenu] || keys_[kRMenu]; break;
    default: break;
  }
}

void CQtUiServices::TrackKeyEvent(const QKeyEvent& key) {
  const bool press = key.type() == QEvent::KeyPress;
  if (!press && key.type() != QEvent::KeyRelease) return;
  // On X11 a held key repeats as release and press pairs; only the press is kept.
  if (!key.isAutoRepeat() || press) SetKeyState(QtKeyToVirtualKey(key.key(), key.modifiers()), press);
}

void CQtUiServices::FollowModifiers(unsigned modifiers) {
  const Qt::KeyboardModifiers held = Qt::KeyboardModifiers::fromInt(static_cast<int>(modifiers));
  const struct {
    Qt::KeyboardModifier modifier;
    uint16_t keys[3];
  } kModifiers[] = {{Qt::ShiftModifier, {kShift, kLShift, kRShift}},
                    {Qt::ControlModifier, {kControl, kLControl, kRControl}},
                    {Qt::AltModifier, {kMenu, kLMenu, kRMenu}}};
  for (const auto& m : kModifiers) {
    if (held.testFlag(m.modifier)) continue;
    for (uint16_t k : m.keys) keys_[k] = false;
  }
}

void CQtUiServices::FollowKeyboardFocus() {
  // A modal dialog takes the keyboard: a release that comes before it has the focus
  // goes to the window it blocks, where Qt drops it. Only the modifiers can be asked
  // of the system; the other keys count as released (one still held repeats, which
  // presses it again). Between our other windows keys stay, so that Space held over
  // a palette still moves the canvas by hand when the canvas is clicked.
  if (QGuiApplication::modalWindow() || QApplication::activeModalWidget()) {
    const std::bitset<256> before = keys_;
    keys_.reset();
    for (uint16_t k : {kShift, kLShift, kRShift, kControl, kLControl, kRControl, kMenu, kLMenu, kRMenu})
      keys_[k] = before[k];
  }
  FollowModifiers(QGuiApplication::queryKeyboardModifiers().toInt());
}

bool CQtUiServices::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (IsPointerEvent(*event)) {
    FollowModifiers(static_cast<QInputEvent*>(event)->modifiers().toInt());
    return QObject::eventFilter(watched, event);
  }
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      TrackKeyEvent(*static_cast<QKeyEvent*>(event));
      break;
    case QEvent::ApplicationDeactivate:
      keys_.reset();  // releases are not seen while another program has the focus
      break;
    case QEvent::ApplicationActivate:
      if (watched == qApp) FollowModifiers(QGuiApplication::queryKeyboardModifiers().toInt());
      break;
    case QEvent::WindowActivate:
      // Not every platform moves its focus window with the active one.
      if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) FollowKeyboardFocus();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace sarn
