/*
 * Connects the engine view's scroll arithmetic to the window's two QScrollBars. Read takes the
 * bars' positions, the ResizeScrollBars, CorrectScrollBars and EffectScrollBars functions compute
 * new bar states or a view origin, and Apply writes states back with the signals blocked. Resize
 * sets the ranges and steps as well, Correct moves only the positions, and Effect turns the
 * positions into the view's origin.
 */
#include "app/canvas/manga_view_bcb.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/view/manga_view_info.h"

namespace sarn {

int ScrollBarTop(const TScrollBarState& bar) {
  const int page = std::max(bar.page, 1);
  // Example: max 1000 with page 200 gives 801; a page of 0 counts as 1, so max 10 gives 10.
  return std::max(0, bar.max - page + 1);
}

int CMangaViewBCB::W() const { return document ? document->width : 0; }
int CMangaViewBCB::H() const { return document ? document->height : 0; }

TViewScrollBars CMangaViewBCB::Read() const {
  TViewScrollBars bars;
  bars.horizontal.position = scrollBarX->value();
  bars.vertical.position = scrollBarY->value();
  return bars;
}

void CMangaViewBCB::Apply(const TViewScrollBars& bars, bool ranges) {
  const QSignalBlocker blockX(scrollBarX);
  const QSignalBlocker blockY(scrollBarY);
  auto set = [ranges](QScrollBar* bar, const TScrollBarState& s) {
    if (ranges) {
      bar->setRange(0, ScrollBarTop(s));
      bar->setSingleStep(s.smallChange);
      bar->setPageStep(s.largeChange);
    }
    // Skipped when the position is already right, so an unchanged bar is not set again.
    if (bar->value() != s.position) bar->setValue(s.position);
  };
  set(scrollBarX, bars.horizontal);
  set(scrollBarY, bars.vertical);
}

void CMangaViewBCB::ResizeScrollBar() {
  if (!scrollBarX || !scrollBarY) return;
  TViewScrollBars bars = Read();
  ResizeScrollBars(&bars, clientWidth, clientHeight, W(), H(), info->zoom, info->viewX, info->viewY);
  Apply(bars, true);
  for (QScrollBar* bar : {scrollBarX, scrollBarY}) {
    // The bars start disabled; the first resize enables them, and shows them once their parent is
    // visible.
    if (!bar->isEnabled()) bar->setEnabled(true);
    if (!bar->isVisible() && bar->parentWidget() && bar->parentWidget()->isVisible()) bar->show();
  }
}

void CMangaViewBCB::CorrectScrollBar() {
  if (!scrollBarX || !scrollBarY || !document) return;
  TViewScrollBars bars = Read();
  if (CorrectScrollBars(&bars, clientWidth, clientHeight, W(), H(), info->zoom, info->viewX, info->viewY)) {
    Apply(bars, false);
  }
}

void CMangaViewBCB::EffectScrollBar() {
  if (!scrollBarX || !scrollBarY || !document) return;
  double x = 0.0;
  double y = 0.0;
  EffectScrollBars(Read(), clientWidth, clientHeight, W(), H(), info->zoom, &x, &y);
  info->SetView(x, y);
}

}  // namespace sarn
