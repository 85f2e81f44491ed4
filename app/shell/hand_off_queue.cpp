#include "app/shell/hand_off_queue.h"

#include <QApplication>
#include <QTimer>

#include "app/shell/progress.h"

namespace sarn {

namespace {

// How often a waiting path looks again whether the program is free. No signal tells
// when a modal window or a menu has gone, so it is polled while paths wait.
constexpr int kRetryMs = 200;

}  // namespace

CHandOffQueue::CHandOffQueue(Opener open, QObject* parent)
    : QObject(parent), open_(std::move(open)), retry_(new QTimer(this)) {
  retry_->setSingleShot(true);
  retry_->setInterval(kRetryMs);
  connect(retry_, &QTimer::timeout, this, [this] { Deliver(); });
}

CHandOffQueue::~CHandOffQueue() = default;

void CHandOffQueue::Add(const QString& path) {
  paths_.push_back(path);
  Schedule();
}

void CHandOffQueue::Schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      this, [this] { Deliver(); }, Qt::QueuedConnection);
}

bool CHandOffQueue::Busy() const {
  return opening_ || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
         ProgressVisible();
}

void CHandOffQueue::Deliver() {
  scheduled_ = false;
  if (paths_.empty()) return;
  if (Busy()) {
    retry_->start();
    return;
  }
  const QString path = paths_.front();
  paths_.pop_front();
  opening_ = true;
  open_(path);
  opening_ = false;
  // One path per turn of the event loop, so the window is drawn between them.
  if (!paths_.empty()) Schedule();
}

}  // namespace sarn
