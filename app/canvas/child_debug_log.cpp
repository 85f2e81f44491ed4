/*
 * Turns the bench's per-stroke timings and the view's scroll-cache figures into text for the debug
 * log, which is only touched while it is visible. StrokeDebugLines builds the stroke lines from
 * bench slots. TMDIChild::StrokeDebugLog pushes those lines and then clears the brush, MB and WCE
 * figures. ScrollDebugLog writes the cache's hit rate, size and counts to the log's label.
 */
#include "app/canvas/child_debug_log.h"

#include "app/canvas/mdi_child.h"
#include "engine/devtools/debug_log.h"
#include "engine/devtools/manga_bench.h"
#include "engine/input/manga_event_brush.h"

namespace sarn {
namespace {

// The digits and sign are ASCII, so widening each char to char16_t keeps the text exact.
std::u16string N(long long v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// The slot's label, a space, then its milliseconds.
std::u16string Slot(const CMangaBench& bench, int slot) {
  const char* label = CMangaBench::Label(slot);
  const std::string l = std::string(label) + " ";
  return std::u16string(l.begin(), l.end()) + N(bench.Ms(slot));
}

}  // namespace

std::vector<std::u16string> StrokeDebugLines(const CMangaBench& bench, bool watercolourEdge) {
  std::vector<std::u16string> lines;
  const int b = bench.Ms(0);
  const int c = bench.Ms(1);
  const int e = bench.Ms(2);
  const int sum = b + c + e;
  int pb = 0;
  int pc = 0;
  int pe = 0;
  // Shares of slots 0 to 2 in their sum, truncated: 30, 50 and 20 ms give 30 %, 50 % and 20 %,
  // while 1, 1 and 1 give 33 % each. With a zero sum every share stays 0, which avoids dividing by
  // zero.
  if (sum != 0) {
    pb = static_cast<int>(static_cast<double>(b) / sum * 100.0);
    pc = static_cast<int>(static_cast<double>(c) / sum * 100.0);
    pe = static_cast<int>(static_cast<double>(e) / sum * 100.0);
  }
  // The share line is written only when slot 0 took any time.
  if (b != 0) {
    lines.push_back(Slot(bench, 0) + u" (" + N(pb) + u" %)" + u", " + Slot(bench, 1) + u" (" + N(pc) + u" %)" +
                    u", " + Slot(bench, 2) + u" (" + N(pe) + u" %)");
  }
  lines.push_back(Slot(bench, 10) + u", " + Slot(bench, 11));
  if (watercolourEdge) {
    std::u16string wc;
    // Slots 12 to 16 are joined with commas and no leading separator.
    for (int slot = 12; slot <= 16; ++slot) wc += (slot > 12 ? u", " : u"") + Slot(bench, slot);
    lines.push_back(wc);
  }
  lines.push_back(u"");
  return lines;
}

std::u16string ScrollDebugLabel(int hitRate, long long megabytes, int tiles, int entries) {
  return u"SC: " + N(hitRate) + u" % , " + N(megabytes) + u" [MB] , " + N(tiles) + u"/" + N(entries) +
         u" [units]";
}

void TMDIChild::StrokeDebugLog(bool print) {
  CMangaBench* bench = MangaBench();
  if (print && DebugLog().Visible()) {
    const CMangaLayer* layer = core ? core->ActiveLayer() : nullptr;
    // The extra line is asked for when the active layer's effect is above 0; without a document
    // there is none.
    for (const std::u16string& line : StrokeDebugLines(*bench, layer && layer->effect > 0)) {
      DebugLog().PushString(line);
    }
  }
  // Cleared whether shown or not, so the figures always cover the last stroke alone.
  bench->ClearBrush();
  bench->ClearMB();
  bench->ClearWCE();
}

void TMDIChild::ScrollDebugLog(bool show) {
  // Nothing is computed when the log is hidden or the caller asks for no display.
  if (!show || !DebugLog().Visible()) return;
  int tiles = 0;
  int entries = 0;
  const long long mb = view.sc.ScrollCacheMB(tiles, entries);
  DebugLog().UpdateLabel(ScrollDebugLabel(view.sc.hitRate, mb, tiles, entries));
}

}  // namespace sarn
