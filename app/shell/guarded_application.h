#pragma once
// The application object of the executable: the last line that no exception
// crosses into Qt's event loop. The commands, saves, filters and gestures are run
// watched where they start (RunWatched, DispatchGesture) and tell the user there;
// whatever still runs out of memory elsewhere (a redraw, a palette's own button)
// is caught as its event is delivered, and "Not enough memory" is shown once the
// event loop is back, instead of the program ending with the user's pages.

#include <QApplication>

namespace sarn {

class TGuardedApplication : public QApplication {
 public:
  TGuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace sarn
