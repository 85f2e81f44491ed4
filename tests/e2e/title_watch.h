#pragma once
// Watches the display for a top-level window renamed after it was mapped: a window
// must show its final title from its first frame, not a design title (another
// language, or none, which the window system shows as the program's name) that
// changes a moment later. A thread reads the server's notices as they come, so that
// a title changed a millisecond after the map is still seen after it.

#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace sarn::e2e {

class CTitleWatch {
 public:
  // Watches from now on; made before the program starts.
  CTitleWatch();
  ~CTitleWatch();
  CTitleWatch(const CTitleWatch&) = delete;
  CTitleWatch& operator=(const CTitleWatch&) = delete;

  // False when the display could not be watched.
  bool Watching() const { return watching_; }
  // "title at the map -> new title", one for each rename of a mapped window (menus
  // and tool tips, placed by the program itself, left out), since the watch began.
  QStringList RenamedAfterMap();

 private:
  void Run();

  struct TState;
  std::unique_ptr<TState> state_;
  bool watching_ = false;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  QStringList renamed_;
  std::thread thread_;
};

}  // namespace sarn::e2e
