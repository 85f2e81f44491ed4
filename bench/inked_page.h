#pragma once
// The page an artist opens: a 600 dpi A4 page (4961 x 7016) of 30 layers, every one
// inked as on a finished comic page. Four panels; a grey pencil sketch with the
// paper's grain (8-bit), an airbrush shading (32-bit), eight halftone screentone
// layers (8-bit, large filled regions, flat, graded and sand), a grey shading layer
// (8-bit), ten 1-bit line-art layers of pen strokes of varied widths inside the
// panels, four anti-aliased pen layers (32-bit), two white correction layers and speed lines (1-bit), a text
// layer and a vector layer of panel frames and balloons. The same every time (a fixed generator); saved,
// about 36 MB.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/vector/manga_vector.h"

namespace sarn::bench {

constexpr int kInkedW = 4961;
constexpr int kInkedH = 7016;

// A fixed generator, so the page is the same on every machine.
class CPageRandom {
 public:
  explicit CPageRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 11);
  }
  // Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * (Next() % 1000000) / 1000000.0; }

 private:
  uint64_t state_;
};

// Pencil grain: a fixed value 0..255 per pixel.
inline uint32_t Grain(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h & 0xFF;
}

struct TPanel {
  int x, y, w, h;
};

// The page's four panels.
inline const std::vector<TPanel>& InkedPanels() {
  static const std::vector<TPanel> panels = {
      {400, 450, 4161, 1900}, {400, 2450, 2000, 2200}, {2500, 2450, 2061, 2200}, {400, 4750, 4161, 1850}};
  return panels;
}

// Where a stroke's ink lands: coverage 0..1 of one pixel, written as the layer's
// kind keeps ink.
template <class TPlot>
void StrokeSegment(double x0, double y0, double r0, double x1, double y1, double r1, TPlot&& plot) {
  const double rmax = std::max(r0, r1) + 1.0;
  const int bx0 = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - rmax)));
  const int by0 = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - rmax)));
  const int bx1 = std::min(kInkedW - 1, static_cast<int>(std::ceil(std::max(x0, x1) + rmax)));
  const int by1 = std::min(kInkedH - 1, static_cast<int>(std::ceil(std::max(y0, y1) + rmax)));
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = std::max(dx * dx + dy * dy, 1e-9);
  for (int y = by0; y <= by1; ++y) {
    for (int x = bx0; x <= bx1; ++x) {
      const double t = std::clamp(((x + 0.5 - x0) * dx + (y + 0.5 - y0) * dy) / len2, 0.0, 1.0);
      const double px = x0 + t * dx - (x + 0.5), py = y0 + t * dy - (y + 0.5);
      const double d = std::sqrt(px * px + py * py);
      const double cover = std::clamp(r0 + (r1 - r0) * t + 0.5 - d, 0.0, 1.0);
      if (cover > 0.0) plot(x, y, cover);
    }
  }
}

// A pen stroke: a curve of the given length from (x, y), turning as it goes, its
// width tapering at both ends as a pen lifts.
template <class TPlot>
void PenStroke(CPageRandom& rnd, const TPanel& panel, double length, double radius, TPlot&& plot) {
  double x = rnd.Range(panel.x + 40, panel.x + panel.w - 40),
         y = rnd.Range(panel.y + 40, panel.y + panel.h - 40);
  // Ink stays inside its panel, as the frame cuts it.
  auto inside = [&](int px, int py, double cover) {
    if (px >= panel.x && px < panel.x + panel.w && py >= panel.y && py < panel.y + panel.h)
      plot(px, py, cover);
  };
  double angle = rnd.Range(0, 6.2832);
  const double turn = rnd.Range(-0.004, 0.004);
  const double step = 4.0;
  double px = x, py = y, pr = 0.4;
  for (double s = step; s <= length; s += step) {
    angle += turn + rnd.Range(-0.02, 0.02);
    const double nx = px + std::cos(angle) * step;
    const double ny = py + std::sin(angle) * step;
    const double nr = std::max(0.4, radius * std::sqrt(std::sin(3.14159 * s / length)));
    StrokeSegment(px, py, pr, nx, ny, nr, inside);
    px = nx;
    py = ny;
    pr = nr;
  }
}

inline double PanelX(CPageRandom& rnd, const TPanel& p) { return rnd.Range(p.x + 40, p.x + p.w - 40); }
inline double PanelY(CPageRandom& rnd, const TPanel& p) { return rnd.Range(p.y + 40, p.y + p.h - 40); }

// 1-bit line art: strokes of radius 1 to 8 in every panel.
inline void InkLineArt(CMangaLayer* l, CPageRandom& rnd, int strokes, bool white) {
  l->color = white ? TBpp32(255, 255, 255, 255) : TBpp32(0, 0, 0, 255);
  auto plot = [&](int x, int y, double cover) {
    if (cover >= 0.5) l->img1.PixelSet(x, y, TBpp1(1));
  };
  for (int i = 0; i < strokes; ++i) {
    const TPanel& p = InkedPanels()[i % 4];
    PenStroke(rnd, p, rnd.Range(150, 1400), rnd.Range(1.0, 8.0), plot);
  }
}

// 32-bit pen strokes of one ink.
inline void InkStrokes32(CMangaLayer* l, CPageRandom& rnd, int strokes, TBpp32 ink, double rlo, double rhi) {
  auto plot = [&](int x, int y, double cover) {
    const uint8_t a = static_cast<uint8_t>(std::lround(cover * ink.a));
    if (l->img32.PixelGet(x, y).a < a) l->img32.PixelSet(x, y, TBpp32(ink.b, ink.g, ink.r, a));
  };
  for (int i = 0; i < strokes; ++i) {
    const TPanel& p = InkedPanels()[i % 4];
    PenStroke(rnd, p, rnd.Range(200, 1800), rnd.Range(rlo, rhi), plot);
  }
}

// A pencil sketch scanned in grey: lines and broad hatching, with the paper's grain.
inline void InkPencil(CMangaLayer* l, CPageRandom& rnd, int lines, int hatches) {
  auto plot = [&](int x, int y, double cover) {
    const uint8_t d = static_cast<uint8_t>(std::lround(cover * (60 + 195 * Grain(x, y) / 255.0)));
    if (l->img8.PixelGet(x, y).v < d) l->img8.PixelSet(x, y, TBpp8(d));
  };
  for (int i = 0; i < lines + hatches; ++i) {
    const bool broad = i >= lines;
    PenStroke(rnd, InkedPanels()[i % 4], rnd.Range(200, 1800),
              broad ? rnd.Range(5.0, 12.0) : rnd.Range(1.0, 3.5), plot);
  }
}

// A soft round blob of ink, densest at its centre (an airbrush pass).
template <class TSet>
void SoftBlob(double cx, double cy, double radius, TSet&& set) {
  const int x0 = std::max(0, static_cast<int>(cx - radius)),
            x1 = std::min(kInkedW - 1, static_cast<int>(cx + radius));
  const int y0 = std::max(0, static_cast<int>(cy - radius)),
            y1 = std::min(kInkedH - 1, static_cast<int>(cy + radius));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double d = std::hypot(x - cx, y - cy) / radius;
      if (d < 1.0) set(x, y, (1.0 - d) * (1.0 - d));
    }
  }
}

// Screentone: a flat tone over part of two panels, a graded tone over another, and
// shadow shapes; the layer's halftone makes the dots.
inline void InkTone(CMangaLayer* l, CPageRandom& rnd, int index) {
  l->SetHalftone(index % 3 == 2 ? kHalftoneXLine : kHalftoneCircle, 55 + 5 * (index % 5), true);
  const std::vector<TPanel>& panels = InkedPanels();
  for (int k = 0; k < 2; ++k) {
    const TPanel& p = panels[(index + k) % 4];
    const int w = static_cast<int>(p.w * rnd.Range(0.35, 0.7)),
              h = static_cast<int>(p.h * rnd.Range(0.3, 0.6));
    const int x = p.x + static_cast<int>(rnd.Range(0, p.w - w)),
              y = p.y + static_cast<int>(rnd.Range(0, p.h - h));
    CFillInfo<TBpp8> f{kFillSet, 255, TBpp8(static_cast<uint8_t>(rnd.Range(40, 160)))};
    l->img8.Fill(&f, x, y, w, h);
  }
  // A gradation across a panel's upper part: the sky.
  const TPanel& g = panels[(index + 2) % 4];
  const int gh = g.h / 2;
  const uint8_t top = static_cast<uint8_t>(rnd.Range(120, 220));
  for (int y = 0; y < gh; ++y) {
    const uint8_t v = static_cast<uint8_t>(top * (gh - y) / gh);
    CFillInfo<TBpp8> f{kFillSet, 255, TBpp8(v)};
    l->img8.Fill(&f, g.x, g.y + y, g.w, 1);
  }
  // A sand tone (a texture of the tone's own) over part of a panel.
  if (index % 4 == 3) {
    const TPanel& p = panels[(index + 1) % 4];
    for (int y = p.y + p.h / 2; y < p.y + p.h; ++y) {
      for (int x = p.x; x < p.x + p.w * 2 / 3; ++x)
        l->img8.PixelSet(x, y, TBpp8(static_cast<uint8_t>(Grain(x, y) / 2)));
    }
  }
  for (int k = 0; k < 3; ++k) {
    const TPanel& p = panels[(index + k + 1) % 4];
    const uint8_t v = static_cast<uint8_t>(rnd.Range(60, 200));
    const double cx = PanelX(rnd, p), cy = PanelY(rnd, p), r = rnd.Range(150, 500);
    SoftBlob(cx, cy, r, [&](int x, int y, double) { l->img8.PixelSet(x, y, TBpp8(v)); });
  }
}

// Adds the 30 layers to doc (an A4 page with no layers), bottom first.
inline bool AddInkedLayers(CMangaEngine* doc) {
  CPageRandom rnd(20261214);
  int at = 0;
  auto add32 = [&](const char16_t* name) {
    CMangaLayer* l = doc->AddLayer32(&at, false, false);
    if (l) l->name = name;
    return l;
  };
  // "Tone 1", "Ink A": the name and one character.
  auto named = [](std::u16string name, char16_t c) {
    name.push_back(c);
    return name;
  };
  auto add8 = [&](const std::u16string& name) {
    CMangaLayer* l = doc->AddLayer8(&at, false);
    if (l) l->name = name;
    return l;
  };
  auto add1 = [&](const std::u16string& name) {
    CMangaLayer* l = doc->AddLayer1(&at, false);
    if (l) l->name = name;
    return l;
  };
  std::vector<CMangaLayer*> raster;

  CMangaLayer* sketch = add8(u"Pencil");
  if (!sketch) return false;
  sketch->alpha = 110;
  sketch->color = TBpp32(90, 90, 90, 255);
  InkPencil(sketch, rnd, 2500, 2200);
  raster.push_back(sketch);

  CMangaLayer* shade = add32(u"Shading");
  if (!shade) return false;
  shade->mode = kModeMultiply;
  for (int k = 0; k < 10; ++k) {
    const TPanel& p = InkedPanels()[k % 4];
    SoftBlob(PanelX(rnd, p), PanelY(rnd, p), rnd.Range(200, 600), [&](int x, int y, double v) {
      // Charcoal: the paper's grain shows through.
      const uint8_t a = static_cast<uint8_t>(v * (60 + 100 * Grain(x, y) / 255.0));
      if (shade->img32.PixelGet(x, y).a < a) shade->img32.PixelSet(x, y, TBpp32(120, 110, 100, a));
    });
  }
  raster.push_back(shade);

  for (int i = 0; i < 8; ++i) {
    CMangaLayer* tone = add8(named(u"Tone ", static_cast<char16_t>(u'1' + i)));
    if (!tone) return false;
    InkTone(tone, rnd, i);
    raster.push_back(tone);
  }

  CMangaLayer* grey = add8(u"Grey");
  if (!grey) return false;
  for (int k = 0; k < 14; ++k) {
    const TPanel& p = InkedPanels()[k % 4];
    SoftBlob(PanelX(rnd, p), PanelY(rnd, p), rnd.Range(250, 700), [&](int x, int y, double v) {
      // Airbrushed over a textured paper.
      const uint8_t d = static_cast<uint8_t>(v * (100 + 100 * Grain(x, y) / 255.0));
      if (grey->img8.PixelGet(x, y).v < d) grey->img8.PixelSet(x, y, TBpp8(d));
    });
  }
  raster.push_back(grey);

  for (int i = 0; i < 10; ++i) {
    CMangaLayer* ink = add1(named(u"Ink ", static_cast<char16_t>(u'A' + i)));
    if (!ink) return false;
    InkLineArt(ink, rnd, 150, false);
    raster.push_back(ink);
  }

  for (int i = 0; i < 4; ++i) {
    CMangaLayer* pen = add32(i % 2 ? u"Pen detail" : u"Pen");
    if (!pen) return false;
    InkStrokes32(pen, rnd, 200, TBpp32(20, 20, 20, 255), 1.5, 6.0);
    raster.push_back(pen);
  }

  for (int i = 0; i < 2; ++i) {
    CMangaLayer* white = add1(u"White");
    if (!white) return false;
    InkLineArt(white, rnd, 60, true);
    raster.push_back(white);
  }

  // Speed lines across the last panel.
  CMangaLayer* speed = add1(u"Speed lines");
  if (!speed) return false;
  {
    const TPanel& p = InkedPanels()[3];
    auto plot = [&](int x, int y, double cover) {
      if (cover >= 0.5) speed->img1.PixelSet(x, y, TBpp1(1));
    };
    for (int k = 0; k < 160; ++k) {
      const double y = PanelY(rnd, p);
      const double x0 = p.x + rnd.Range(0, p.w * 0.3), x1 = x0 + rnd.Range(p.w * 0.3, p.w * 0.7);
      StrokeSegment(x0, y, 0.5, x1, y + rnd.Range(-3, 3), rnd.Range(1.0, 3.0), plot);
    }
  }
  raster.push_back(speed);

  for (CMangaLayer* l : raster) l->OnUpdate();

  CMangaLayer* text = doc->AddLayerText(&at, false);
  if (!text) return false;
  text->name = u"Caption";
  text->text.cs = 48;
  text->text.unit = 1;
  text->text.column = true;
  text->text.lines = {u"The rain stopped", u"at midnight."};
  text->ofsx = 3600;
  text->ofsy = 600;
  UpdateText(text, text->text);

  CMangaLayer* frames = doc->AddLayerVector(&at, false);
  if (!frames) return false;
  frames->name = u"Frames";
  int slot = 0;
  for (const TPanel& p : InkedPanels()) {
    CMangaVector* frame = frames->vectors.add(&slot);
    frame->SetParent(doc);
    frame->SetFrameRect(p.x, p.y, p.w, p.h, 8);
  }
  for (int k = 0; k < 5; ++k) {
    const TPanel& p = InkedPanels()[k % 4];
    const double bx = PanelX(rnd, p), by = PanelY(rnd, p);
    CMangaVector* balloon = frames->vectors.add(&slot);
    balloon->SetParent(doc);
    balloon->SetEllipse(std::min(bx, p.x + p.w - 700.0), std::min(by, p.y + p.h - 500.0), 600, 420);
    balloon->prop.color = TBpp32(255, 255, 255, 255);
    CMangaVector* words = frames->vectors.add(&slot);
    words->SetParent(doc);
    words->SetText(u"Where?");
    words->balloon.unit = 1;
    words->balloon.cs = 40;
    words->balloon.column = true;
    words->balloon.lines = {u"Where", u"did it go?"};
    UpdateText(words, words->balloon);
    words->SetOffset(std::min(bx, p.x + p.w - 700.0) + 250, std::min(by, p.y + p.h - 500.0) + 80);
  }
  frames->SetVectorCount(frames->vectors.Count());
  frames->OnUpdate();
  return true;
}

}  // namespace sarn::bench
