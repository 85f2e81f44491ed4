#pragma once
// A small document wired to an event hub with a recording view, an undo history and
// the tool state, for the operation tests; helpers compare every tile's bytes.

#include <gtest/gtest.h>

#include <vector>

#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/document/undo_redo_act.h"
#include "engine/document/undo_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_tool.h"
#include "engine/util/manga_string.h"
#include "tests/engine/input/fake_event_view.h"

namespace sarn::testing {

// Every tile's bytes, all-zero tiles counted as absent.
template <class T>
std::vector<std::vector<unsigned char>> Snapshot(const T& img) {
  std::vector<std::vector<unsigned char>> out;
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      const unsigned char* b = img.TileBits(c, r);
      std::vector<unsigned char> t;
      if (b) {
        bool any = false;
        for (size_t i = 0; i < T::kTileBytes && !any; ++i) any = b[i] != 0;
        if (any) t.assign(b, b + T::kTileBytes);
      }
      out.push_back(std::move(t));
    }
  }
  return out;
}

// The pixels inside the image, row by row (bytes of tiles beyond the image's edge are
// not part of the picture).
template <class T>
std::vector<uint32_t> Pixels(const T& img) {
  std::vector<uint32_t> out;
  out.reserve(static_cast<size_t>(img.Width()) * img.Height());
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const auto p = img.PixelGet(x, y);
      if constexpr (T::kIs32) out.push_back(p.Word());
      else if constexpr (T::kIs8) out.push_back(p.v);
      else out.push_back(p.Bit());
    }
  return out;
}

template <class T>
int CountNonZero(const T& img) {
  int n = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (!T::IsZero(img.PixelGet(x, y))) ++n;
  return n;
}

class CQuietUndoView final : public IUndoView {
 public:
  CMangaEngine* doc = nullptr;
  void AddDirty() override {}
  void UpdateView() override {}
  void UpdateViewPart(int, int, int, int) override {}
  void SetViewCenter() override {}
  void LayerEdit(CMangaLayer*, const NRECT*, bool) override { doc->UpdateCopy(); }
  // Counts the messages, those other than the memory message apart. It allocates
  // nothing itself: it may be called while allocations still fail.
  void Message(const std::u16string& text) override {
    ++messages;
    if (text.compare(0, 17, u"Not enough memory") != 0) ++otherMessages;
  }
  int messages = 0;
  int otherMessages = 0;
};

class COpsDoc {
 public:
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc{&align, &system};
  CMangaUndo undo;
  CMangaControl control;
  CFakeEventView view;
  CMangaEvent hub;
  CQuietUndoView undoView;
  int locale = 0;

  explicit COpsDoc(int w = 300, int h = 200, TLayerType type = kLayer32bpp) {
    doc.Initialize(w, h, type);
    doc.UpdateCopy();
    undoView.doc = &doc;
    hub.Initialize(&view, &doc, &MangaTool(), &undo, &control, nullptr);
    locale = SLocale();
    SetSLocale(kLocaleEnglish);
    SetEventLocked(false);
  }
  ~COpsDoc() {
    SetSLocale(locale);
    SetEventLocked(false);
  }
  COpsDoc(const COpsDoc&) = delete;
  COpsDoc& operator=(const COpsDoc&) = delete;

  CMangaLayer* Layer() { return doc.ActiveLayer(); }
  CMangaSelect* Select() { return doc.ActiveSelect(); }
  CImageTile8& Mask() { return doc.ActiveSelect()->mask; }
  void Undo() {
    int kind = 0;
    UndoRedoAct(0, nullptr, &doc, &undoView, &undo, &kind);
  }
  std::string LastLabel() const { return undo.NextUndo() ? undo.NextUndo()->label : std::string(); }
  // Selects the rectangle at 255 directly (no undo).
  void SelectRect(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Mask().PixelSet(i, j, TBpp8(255));
    Select()->kind = kSelectShape;
    Select()->ants.GetRegion(&Mask());
    doc.UpdateCopySelect();
  }
};

}  // namespace sarn::testing
