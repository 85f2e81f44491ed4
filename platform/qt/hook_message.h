#pragma once
// Lets a form receive the key and wheel events of one of its child controls: the
// chosen events go to the form instead of the control, every other event reaches
// the control as before.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace sarn {

// The events to redirect.
enum THookMessage : unsigned {
  kHookWheel = 1,
  kHookKeyDown = 2,
  kHookKeyUp = 4,
  kHookAll = 7,  // what every form uses
};

class CHookMessage final : public QObject {
 public:
  CHookMessage();
  // Stops redirecting when the control still exists.
  ~CHookMessage() override;

  void Set(QWidget* form, QWidget* control, unsigned mask);
  void SetMask(unsigned mask) { mask_ = mask; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> form_;
  QPointer<QWidget> control_;
  unsigned mask_ = 0;
};

}  // namespace sarn
