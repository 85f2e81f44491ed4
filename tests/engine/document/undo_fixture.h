/*
 * Builds one fixed document per test and reduces its state to a text digest, so undo tests compare
 * strings taken before a change, after it, and after an undo or redo. CRecordingUndoView logs view
 * callbacks by name so tests can count them. Undo and Redo route through UndoRedoAct with the
 * fixture's document, view and history. Pixel content enters the digest through TilesHash and
 * doubles through Round6. Random choices come from an mt19937 with a fixed seed, so every run
 * repeats the same operations.
 */
#pragma once
// A small document for undo tests: a 32-bit, an 8-bit, a 1-bit and a vector layer,
// two selections, materials on the 32-bit layer, a recording view, and a digest of
// everything an undo record restores (pixels, properties, table order, folder links,
// objects, materials, selections, document properties).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/document/tile_bytes.h"
#include "engine/document/undo_redo_act.h"
#include "engine/document/undo_view.h"
#include "layer_fixture.h"

namespace sarn::testing {

class CRecordingUndoView final : public IUndoView {
 public:
  // Names of view callbacks in call order; Count totals one name.
  std::vector<std::string> calls;
  // Rectangles passed to UpdateViewPart, in call order.
  std::vector<NRECT> parts;
  // Texts passed to Message, such as memory-failure reports.
  std::vector<std::u16string> messages;
  void AddDirty() override { calls.push_back("AddDirty"); }
  void UpdateView() override { calls.push_back("UpdateView"); }
  void UpdateViewPart(int x, int y, int w, int h) override {
    calls.push_back("UpdateViewPart");
    parts.emplace_back(x, y, w, h);
  }
  void SetViewCenter() override { calls.push_back("SetViewCenter"); }
  void LayerEdit(CMangaLayer*, const NRECT*, bool) override { calls.push_back("LayerEdit"); }
  void Message(const std::u16string& text) override { messages.push_back(text); }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls) n += c == name ? 1 : 0;
    return n;
  }
};

inline uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  // Folds in one byte at a time by xor then multiply; the result feeds the next call, so several
  // fields chain into one hash.
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Pixel content of a tiled image; tiles holding only zeros count as absent.
template <class T>
uint64_t TilesHash(const T& img) {
  uint64_t h = 1469598103934665603ull;
  int wh[2] = {img.Width(), img.Height()};
  // Width and height go in first, so a resize that keeps the same tiles still changes the hash.
  h = Fnv(h, wh, sizeof wh);
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      const unsigned char* b = img.TileBits(c, r);
      if (!b || !AnyByteNonZero(b, T::kTileBytes)) continue;
      int cr[2] = {c, r};
      // Coordinates join before the content, so the same bits in another tile give a different
      // value.
      h = Fnv(h, cr, sizeof cr);
      // The standard library's byte hash, built optimised: tiles are large, this runs
      // after every operation, and a loop here would be compiled with the tests' own
      // (unoptimised, checked) settings.
      const std::size_t tile =
          std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(b), T::kTileBytes));
      // Each tile hash is mixed in with a multiply and an xor-shift, so the row-major order of
      // tiles is part of the result.
      h = (h ^ tile) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
  }
  return h;
}

// Doubles rounded to 1e-6, so that a rotation and its inverse compare equal.
inline long long Round6(double v) { return std::llround(v * 1e6); }

class UndoDocFixture {
 public:
  CMangaSystem system;
  CMangaEngine doc{nullptr, &system};
  CMangaUndo undo;
  CRecordingUndoView view;
  // Fixed seed: the random operations repeat identically on every run.
  std::mt19937 rng{12345};
  // Layer ids start at 100 and rise by one per AddLayer.
  int nextId = 100;
  static constexpr int kW = 600;
  static constexpr int kH = 400;

  // Layers go in bottom to top: index 0 is 32-bit, 1 is 8-bit, 2 is 1-bit and 3 is vector.
  // Selection 1 gets a 100 x 100 square and becomes current, while selection 0 stays empty.
  UndoDocFixture() {
    doc.width = kW;
    doc.height = kH;
    AddLayer(kLayer32bpp);
    AddLayer(kLayer8bpp);
    AddLayer(kLayer1bpp);
    AddLayer(kLayerVector);
    CMangaLayer* l32 = doc.layers.At(0);
    FillRect(l32->img32, 10, 10, 200, 150, TBpp32(0xFF204080u));
    FillRect(l32->img32, 300, 200, 40, 40, TBpp32(0x80FFFFFFu));
    FillRect(doc.layers.At(1)->img8, 50, 60, 300, 20, 200);
    FillRect(doc.layers.At(2)->img1, 100, 100, 33, 77);
    CMangaLayer* vec = doc.layers.At(3);
    AddRectObject(vec, NRECT(10, 10, 50, 40));
    AddPolyObject(vec, {{100.0, 100.0}, {180.5, 120.25}, {140.0, 200.0}});
    AddRectObject(vec, NRECT(300, 50, 20, 90));
    for (int i = 0; i < 2; ++i) {
      CMangaSelect* s = doc.selects.add(nullptr);
      s->owner = &doc;
      s->mask.Resize(kW, kH);
      s->mipmap.Resize();
      s->ResizeThumb();
    }
    FillRect(doc.selects.At(1)->mask, 20, 20, 100, 100, 255);
    doc.selects.At(1)->kind = kSelectShape;
    doc.selects.current = 1;
    // A single 60 x 30 image material sits on the 32-bit layer.
    AddMaterialImage(l32, 40.0, 50.0);
    doc.layers.current = 0;
  }

  CMangaLayer* AddLayer(TLayerType type) {
    CMangaLayer* l = doc.layers.add(nullptr);
    l->core = &doc;
    l->type = type;
    l->id = nextId++;
    // Count already includes the new layer, so the first layer is named layer b.
    l->name = u"layer " + std::u16string(1, char16_t(u'a' + doc.layers.Count()));
    l->Initialize(kW, kH);
    l->ResizeThumb();
    return l;
  }

  CMangaVector* AddRectObject(CMangaLayer* layer, NRECT r) {
    int i = 0;
    CMangaVector* v = layer->vectors.add(&i);
    v->SetParent(&doc);
    v->prop.type = kVectorRect;
    v->rect = r;
    return v;
  }
  CMangaVector* AddPolyObject(CMangaLayer* layer, std::vector<CVector2<double>> pts) {
    int i = 0;
    CMangaVector* v = layer->vectors.add(&i);
    v->SetParent(&doc);
    v->prop.type = kVectorPolygon;
    v->points = std::move(pts);
    return v;
  }
  void AddMaterialImage(CMangaLayer* layer, double x, double y) {
    CImageTile32 pic;
    pic.Resize(60, 30);
    FillRect(pic, 0, 0, 60, 30, TBpp32(0xFF00FF00u));
    CMangaLayerOverlayProp prop;
    prop.x = x;
    prop.y = y;
    layer->overlay.AddImg(pic, prop, true);
  }
  void AddMaterialFrame(CMangaLayer* layer, bool rect) {
    CMangaLayerOverlayProp prop;
    if (rect) {
      prop.x0 = 5;
      prop.y0 = 6;
      prop.x1 = 70;
      prop.y1 = 80;
    } else {
      prop.points = {{1.0, 2.0}, {50.0, 2.0}, {25.5, 40.0}};
    }
    prop.fw = 3;
    prop.color = TBpp32(0xFF112233u);
    layer->overlay.AddFrame(prop, rect, true);
  }

  int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  // Lists every field an undo could restore. The pixel hash comes only from the image that matches
  // the layer type, and text layers use img32. Objects and materials appear in list order, so
  // reordering shows.
  std::string LayerDigest(const CMangaLayer* l) const {
    std::ostringstream o;
    o << "type " << l->type << " id " << l->id << " parent " << l->parentId << " group " << l->group
      << " size " << l->Width() << "x" << l->Height() << " ofs " << l->ofsx << "," << l->ofsy << " t "
      << l->tofsx << "," << l->tofsy << " alpha " << int(l->alpha) << " mode " << l->mode << " vis "
      << l->visible << " lock " << l->locked << " clip " << l->clipping << " ht " << l->halftoneType << "/"
      << l->halftoneLine << " name " << std::string(l->name.begin(), l->name.end()) << " color "
      << l->color.Word();
    if (l->type == kLayer32bpp || l->type == kLayerText) o << " px " << TilesHash(l->img32);
    if (l->type == kLayer8bpp) o << " px " << TilesHash(l->img8);
    if (l->type == kLayer1bpp) o << " px " << TilesHash(l->img1);
    o << " objects " << l->vectors.Count();
    for (int i = 0; i < l->vectors.Count(); ++i) {
      const CMangaVector* v = l->vectors.At(i);
      o << " [" << v->prop.type << " " << v->prop.visible << " " << v->prop.color.Word() << " "
        << v->prop.lineWidth << " " << v->rect.x << "," << v->rect.y << "," << v->rect.width << ","
        << v->rect.height;
      for (const auto& p : v->points) o << " " << Round6(p.x) << ":" << Round6(p.y);
      o << "]";
    }
    o << " materials " << l->overlay.items.Count();
    for (int i = 0; i < l->overlay.items.Count(); ++i) {
      const CMangaLayerOverlayData* m = l->overlay.items.At(i);
      const auto& p = m->prop;
      o << " {" << m->kind << " " << Round6(p.x) << " " << Round6(p.y) << " " << Round6(p.mulx) << " "
        << Round6(p.muly) << " " << Round6(p.rot) << " " << Round6(p.x0) << " " << Round6(p.y0) << " "
        << Round6(p.x1) << " " << Round6(p.y1) << " " << p.fw << " " << p.color.Word() << " pts "
        << p.points.size();
      for (const auto& q : p.points) o << " " << Round6(q.x) << ":" << Round6(q.y);
      o << " img " << TilesHash(m->image) << "}";
    }
    return o.str();
  }

  std::string Digest() const {
    std::ostringstream o;
    o << "doc " << doc.width << "x" << doc.height << " dpi " << doc.dpi << " checker " << doc.checkerBG
      << " bg " << doc.bgColor.Word() << "\n";
    // Layers appear in table order, so a reordering changes the digest.
    for (int i = 0; i < doc.layers.Count(); ++i)
      o << "L" << i << ": " << LayerDigest(doc.layers.At(i)) << "\n";
    for (int i = 0; i < doc.selects.Count(); ++i) {
      const CMangaSelect* s = doc.selects.At(i);
      o << "S" << i << ": kind " << s->kind << " mask " << TilesHash(s->mask) << "\n";
    }
    o << "active select " << doc.selects.current << "\n";
    return o.str();
  }

  // Mode 0 undoes and 1 redoes. The return value is the view update flags, and kind, when given,
  // receives the applied record's kind or -1 when none ran.
  int Undo(int* kind = nullptr) { return UndoRedoAct(0, nullptr, &doc, &view, &undo, kind); }
  int Redo(int* kind = nullptr) { return UndoRedoAct(1, nullptr, &doc, &view, &undo, kind); }
};

}  // namespace sarn::testing
