#pragma once
// The canvas window's view: the engine view with its two scroll bars. The bars follow
// the view's page, range and position, and a drag of a bar moves the view; every
// change made from here is made with the bars' signals blocked, so setting a bar never
// comes back as a scroll.

#include "engine/view/manga_view.h"
#include "engine/view/scroll_bar_math.h"

class QScrollBar;

namespace sarn {

class CMangaViewBCB final : public CMangaView {
 public:
  void ResizeScrollBar() override;
  void CorrectScrollBar() override;
  void EffectScrollBar() override;

  // The window's bars (not owned); the scroll-bar operations do nothing while either
  // is null.
  QScrollBar* scrollBarX = nullptr;
  QScrollBar* scrollBarY = nullptr;

 private:
  // The bars' positions as the arithmetic sees them, and their maxima.
  TViewScrollBars Read() const;
  void Apply(const TViewScrollBars& bars, bool ranges);
  int W() const;
  int H() const;
};

// The range a bar of this arithmetic gives a QScrollBar: positions run from 0 to
// max - page + 1 (never below 0), as a bar whose maximum includes its page.
int ScrollBarTop(const TScrollBarState& bar);

}  // namespace sarn
