#pragma once
// Paths handed over by later starts wait here and are opened one at a time from the
// main event loop. Opening a path can show a message box, whose event loop lets the
// next hand-off in: that one waits until the box is gone, as it does while any other
// modal window, an open menu or the progress window is up.

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

class QTimer;

namespace sarn {

class CHandOffQueue final : public QObject {
  Q_OBJECT

 public:
  using Opener = std::function<void(const QString& path)>;

  explicit CHandOffQueue(Opener open, QObject* parent = nullptr);
  ~CHandOffQueue() override;

  // Queues the path; it is opened later, never from inside this call.
  void Add(const QString& path);
  // Paths not opened yet.
  int Pending() const { return static_cast<int>(paths_.size()); }

 private:
  void Schedule();
  void Deliver();
  bool Busy() const;

  Opener open_;
  std::deque<QString> paths_;
  QTimer* retry_ = nullptr;
  bool scheduled_ = false;
  bool opening_ = false;
};

}  // namespace sarn
