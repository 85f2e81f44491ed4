#include "platform/qt/qt_ui_services.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>

#include "platform/qt/key_map.h"

namespace sarn {

namespace {
// Left and right variants of the modifier keys, which Windows also reports as down.
constexpr uint16_t kShift = 0x10, kControl = 0x11, kMenu = 0x12;
constexpr uint16_t kLShift = 0xA0, kRShift = 0xA1, kLControl = 0xA2, kRControl = 0xA3, kLMenu = 0xA4,
                   kRMenu = 0xA5;
}  // namespace

CQtUiServices::CQtUiServices() = default;

CQtUiServices::~CQtUiServices() {
  if (installed_) {
    if (qApp) qApp->removeEventFilter(this);
    SetUiServices(nullptr);
  }
}

void CQtUiServices::Install() {
  if (installed_) return;
  if (qApp) qApp->installEventFilter(this);
  SetUiServices(this);
  installed_ = true;
}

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

bool CQtUiServices::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat() || event->type() == QEvent::KeyPress) {
        SetKeyState(QtKeyToVirtualKey(key->key(), key->modifiers()), event->type() == QEvent::KeyPress);
      }
      break;
    }
    case QEvent::ApplicationDeactivate:
      keys_.reset();  // releases are not seen while another program has the focus
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace sarn
