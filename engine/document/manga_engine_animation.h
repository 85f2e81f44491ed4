#pragma once
// The onion skin: the document as a sequence of frames (its top-level entries), with
// the frames before and after the active one kept as coverage images.

#include <cstdint>

namespace sarn {

class CMangaEngine;

class CMangaEngineAnimation {
 public:
  explicit CMangaEngineAnimation(CMangaEngine* owner) : engine(owner) {}
  CMangaEngineAnimation(const CMangaEngineAnimation&) = delete;
  CMangaEngineAnimation& operator=(const CMangaEngineAnimation&) = delete;

  CMangaEngine* engine = nullptr;  // the document (not owned)
  bool enabled = false;
  int32_t activeFrame = 0;
};

}  // namespace sarn
