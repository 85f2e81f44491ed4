#pragma once
// A preview that waits for the user to stop: each change of a parameter only notes
// the time; a 100 ms timer then runs the preview once the parameters have rested for
// the quiet time, and only when they differ from the ones last shown. So a slider
// drag previews once, shortly after it stops, and an unchanged value never renders
// again.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class QWidget;

namespace sarn {

class CDeferredPreview : public QObject {
 public:
  struct TActions {
    // Whether previews are wanted now (the dialog's preview box); unset: always.
    std::function<bool()> enabled;
    // True when the parameters differ from the ones last shown; it records the
    // current ones as shown before answering true.
    std::function<bool()> takeChanged;
    // Draws the preview.
    std::function<void()> preview;
  };

  // Ticks only while `form` is visible; quietMs is the rest a change must have had.
  CDeferredPreview(QWidget* form, TActions actions, uint32_t quietMs = 500);

  // A parameter changed now.
  void Changed();
  // One timer tick (the timer calls it; tests call it with a fake clock).
  void OnTick();

  // The millisecond clock; tests replace it.
  std::function<uint64_t()> tick;
  uint64_t lastChangeTick = 0;
  QTimer timer;

 private:
  QWidget* form_;
  TActions actions_;
  uint32_t quietMs_;
};

}  // namespace sarn
