#pragma once
// The compositor: flattens the layers of one document into 32-bit pixels.

namespace sarn {

class CMangaEngine;

class CMangaEngineRaster {
 public:
  explicit CMangaEngineRaster(CMangaEngine* owner) : engine(owner) {}
  CMangaEngineRaster(const CMangaEngineRaster&) = delete;
  CMangaEngineRaster& operator=(const CMangaEngineRaster&) = delete;

  CMangaEngine* engine = nullptr;  // the document it reads (not owned)
};

}  // namespace sarn
