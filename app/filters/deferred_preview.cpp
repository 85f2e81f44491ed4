#include "app/filters/deferred_preview.h"

#include <QWidget>

#include "engine/util/memory_shortage.h"
#include "engine/util/tick.h"

namespace sarn {

CDeferredPreview::CDeferredPreview(QWidget* form, TActions actions, uint32_t quietMs)
    : QObject(form), tick(NTick), form_(form), actions_(std::move(actions)), quietMs_(quietMs) {
  timer.setInterval(100);
  connect(&timer, &QTimer::timeout, this, &CDeferredPreview::OnTick);
  timer.start();
}

void CDeferredPreview::Changed() { lastChangeTick = tick(); }

void CDeferredPreview::OnTick() {
  if (!form_ || !form_->isVisible()) return;
  if (actions_.enabled && !actions_.enabled()) return;
  // The tick is 32 bits wide: the difference taken without sign counts a wrap of the
  // counter as time elapsed.
  const uint32_t elapsed = static_cast<uint32_t>(tick() - lastChangeTick);
  if (elapsed <= quietMs_) return;
  if (!actions_.takeChanged || !actions_.takeChanged()) return;
  // Straight from the timer into the event loop: a preview that runs short stops,
  // noted, and the dialog stays.
  if (actions_.preview) ShortageSafe([this] {
      actions_.preview();
      return true;
    });
}

}  // namespace sarn
