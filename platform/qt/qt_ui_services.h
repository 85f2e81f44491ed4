#pragma once
// The Qt implementation of the user-interface services: the wait cursor, the event
// pump and the key state of the user-interface thread, kept from the key events the
// application receives and held to the real keyboard where those miss a release.

#include <QMetaObject>
#include <QObject>

#include <bitset>

#include "platform/ui_services.h"

class QEvent;
class QKeyEvent;

namespace sarn {

class CQtUiServices final : public QObject, public IUiServices {
 public:
  CQtUiServices();
  ~CQtUiServices() override;

  // Watches every key event of the application and installs itself as the
  // engine's services; the destructor restores the headless default.
  void Install();

  CursorHandle BeginWaitCursor() override;
  void EndWaitCursor(CursorHandle previous) override;
  void ProcessMessages() override;
  bool IsKeyDown(uint16_t virtualKey) override;

  // Records a key going down or up (also used by tests).
  void SetKeyState(uint16_t virtualKey, bool down);
  // Records the press or release a key event stands for; for filters that take a key
  // event before this object sees it.
  void TrackKeyEvent(const QKeyEvent& event);

  // Releases each of Shift, Ctrl and Alt that `modifiers` (Qt::KeyboardModifiers of
  // a pointer event or of the system) says is up. Qt drops the key events meant
  // for a window that a modal dialog blocks, so a release made while a dialog
  // takes over the keyboard would otherwise leave its key down for good.
  void FollowModifiers(unsigned modifiers);
  // The keyboard moved to another window: the modifiers are asked of the system, and
  // when a modal dialog takes it every other key counts as released.
  void FollowKeyboardFocus();

  // The installed instance, or null.
  static CQtUiServices* Installed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::bitset<256> keys_;
  QMetaObject::Connection focusWatch_;
  int waitDepth_ = 0;
  bool installed_ = false;
};

// A mouse, wheel or pen event: one that carries the keyboard's modifiers as they are.
bool IsPointerEvent(const QEvent& event);

}  // namespace sarn
