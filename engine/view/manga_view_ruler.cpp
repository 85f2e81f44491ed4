// The two 20-pixel rulers along the top and left edges of the view: millimetre
// ticks measured along the client axes from the client position of the canvas
// origin, labelled in centimetres, with a marker at the pointer.

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/trunc_int.h"
#include "engine/util/string_util.h"
#include "engine/util/units.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_info.h"
#include "engine/vector/text_render.h"

namespace sarn {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr int kLabelSize = 12;

void DrawLabel(CImage32* strip, int x, int y, int cm, uint32_t colour, bool bold) {
  CTextRender render;
  render.SetCharSize(kLabelSize);
  render.SetColor(TBpp32(colour));
  render.SetBold(bold);
  render.DrawString(strip, IntToStringN(cm), x, y, nullptr, true);
}

// One strip: horizontal (ticks across x) or vertical (ticks across y). n is the
// canvas length in millimetres, origin the client position of image point 0 along
// the strip, flip counts the other way (a mirrored view).
void DrawStrip(CImage32* strip, bool horizontal, int n, double origin, double cmPx, bool flip,
               uint32_t tick) {
  const int length = horizontal ? strip->width : strip->height;
  const int u = n > 9999 ? 1000 : (n > 999 ? 100 : 10);
  const TBpp32 colour(tick);
  auto line = [&](int along0, int across0, int along1, int across1) {
    if (horizontal) {
      DrawLine(strip, along0, across0, along1, across1, colour, 255);
    } else {
      DrawLine(strip, across0, along0, across1, along1, colour, 255);
    }
  };
  for (int pass = 0; pass < 2; ++pass) {
    int lastLabel = -9999999;
    int lastTick = -9999999;
    for (int j = 0; j <= n; ++j) {
      int e = pass == 0 ? j : -j;
      if (flip) e = -e;
      const int p = TruncInt(std::floor(origin + cmPx * e / 10.0));
      const bool labelOK = j % u == 0 && (j == 0 || std::abs(p - lastLabel) > 20);
      if (cmPx >= 12.0 && labelOK) lastLabel = p;
      if (j == 0 || ((j % u == 0 || std::abs(p - lastTick) > 4) && (j % 10 == 0 || cmPx >= 50.0))) {
        lastTick = p;
        const int top = j % 10 == 0 ? 4 : (j % 5 == 0 ? 9 : 14);
        line(p, top, p, 19);
        if (j % (10 * u) == 0) {
          // The vertical strip's second line reaches the strip's edge.
          line(p + 1, top, p + 1, horizontal ? 19 : 20);
        }
      }
      if (p + 20 >= 0 && p - 20 <= length && cmPx >= 12.0 && labelOK) {
        if (horizontal) {
          DrawLabel(strip, p + 2, 1, j / 10, tick, j == 0);
        } else {
          DrawLabel(strip, 1, p + 2, j / 10, tick, j == 0);
        }
      }
    }
  }
}

}  // namespace

void CMangaViewAux::UpdateRuler() {
  if (!owner || !owner->document) return;
  const CMangaEngine* doc = owner->document;
  const CMangaViewInfo& vi = *owner->info;
  const bool mirrored = vi.UseMirror();
  const uint32_t hBack = mirrored ? kBlack : kWhite;
  const uint32_t hTick = mirrored ? kWhite : kBlack;
  const uint32_t hMarker = mirrored ? kWhite : kRed;
  rulerH.Fill(TBpp32(hBack));
  rulerV.Fill(TBpp32(kWhite));

  double ox = 0.0;
  double oy = 0.0;
  owner->ImageToClient(0.0, 0.0, &ox, &oy);
  const double cmPx = Cm2Pixel(1.0, doc->dpi) * vi.zoom;
  const int mx = owner->event ? owner->event->pointerX : 0;
  const int my = owner->event ? owner->event->pointerY : 0;
  auto millimetres = [&](int pixels) {
    int n = TruncInt(Pixel2Cm(pixels * 10.0, doc->dpi));
    if (vi.UseRM()) n = TruncInt(n * 1.5);
    return n;
  };

  const int w = rulerH.width;
  DrawLine(&rulerH, 0, 19, w, 19, TBpp32(hTick), 255);
  DrawLine(&rulerH, 0, 18, w, 18, TBpp32(hTick), 255);
  DrawStrip(&rulerH, true, millimetres(doc->width), ox, cmPx, mirrored, hTick);
  DrawLine(&rulerH, mx, 0, mx, 20, TBpp32(hMarker), 128);

  const int h = rulerV.height;
  DrawLine(&rulerV, 19, 0, 19, h, TBpp32(kBlack), 255);
  DrawLine(&rulerV, 18, 0, 18, h, TBpp32(kBlack), 255);
  DrawStrip(&rulerV, false, millimetres(doc->height), oy, cmPx, false, kBlack);
  DrawLine(&rulerV, 0, my, 20, my, TBpp32(kRed), 128);
}

}  // namespace sarn
