#pragma once
// The document's overlay images: up to eight pictures drawn, in index order, over
// everything the document contains. Owned by the document engine.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/document/overlay_image.h"

namespace sarn {

class CMangaEngine;

class CMangaEngineOverlay {
 public:
  static constexpr int kMaxOverlay = 8;

  explicit CMangaEngineOverlay(CMangaEngine* owner) : engine(owner) {}
  CMangaEngineOverlay(const CMangaEngineOverlay&) = delete;
  CMangaEngineOverlay& operator=(const CMangaEngineOverlay&) = delete;

  // Deletes every image.
  void ClearOverlay();
  // Appends a new empty image and returns it; null, with nothing added, when eight
  // images exist.
  COverlayImage* AddOverlay();
  // The same, then Set(picture) on the new image.
  COverlayImage* AddOverlay(const CImage32* picture);
  // Image i; null outside 0 .. count - 1.
  COverlayImage* Overlay(int i) const;
  int OverlayNum() const { return count; }

  CMangaEngine* engine = nullptr;  // the document it belongs to, not owned
  std::array<std::unique_ptr<COverlayImage>, kMaxOverlay> image;
  int32_t count = 0;
};

}  // namespace sarn
