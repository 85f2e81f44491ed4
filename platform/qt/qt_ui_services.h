#pragma once
// The Qt implementation of the user-interface services: the wait cursor, the event
// pump and the key state of the user-interface thread, kept from the key events the
// application receives.

#include <QObject>

#include <bitset>

#include "platform/ui_services.h"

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::bitset<256> keys_;
  int waitDepth_ = 0;
  bool installed_ = false;
};

}  // namespace sarn
