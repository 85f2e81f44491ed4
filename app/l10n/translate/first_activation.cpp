#include "app/l10n/translate/first_activation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace sarn {

namespace {

// Watches the application's events until the window is first used, then runs once
// and goes. It is a child of the window, so it never outlives it.
class CFirstActivationHook final : public QObject {
 public:
  CFirstActivationHook(QWidget* window, std::function<void()> run)
      : QObject(window), window_(window), run_(std::move(run)) {
    qApp->installEventFilter(this);
  }
  ~CFirstActivationHook() override {
    if (qApp) qApp->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && window_ && Used(watched, event)) {
      done_ = true;
      qApp->removeEventFilter(this);
      std::function<void()> run = std::move(run_);
      deleteLater();
      run();
    }
    return false;
  }

 private:
  bool Inside(QObject* watched) const {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    return widget == window_ || window_->isAncestorOf(widget);
  }

  bool Used(QObject* watched, QEvent* event) const {
    switch (event->type()) {
      case QEvent::WindowActivate:
      case QEvent::ActivationChange:
        // A docked palette shares the activation of the window it sits in; only a
        // floating one counts its own.
        return watched == window_ && window_->isWindow() && window_->isActiveWindow();
      case QEvent::MouseButtonPress:
      case QEvent::TabletPress:
      case QEvent::FocusIn:
        return Inside(watched);
      default:
        return false;
    }
  }

  QPointer<QWidget> window_;
  std::function<void()> run_;
  bool done_ = false;
};

}  // namespace

void RunAtFirstActivation(QWidget* window, std::function<void()> run) {
  if (!window || !run || !qApp) return;
  new CFirstActivationHook(window, std::move(run));
}

}  // namespace sarn
