#include "engine/document/manga_engine.h"

namespace sarn {

void CMangaEngine::TrimOffset(int, int, int, int*, int*) const {}
bool CMangaEngine::Resize(int, int, int, ProgressCallback) { return true; }
bool CMangaEngine::Trim(const NRECT*, ProgressCallback) { return true; }
bool CMangaEngine::Resample(int, int, ProgressCallback) { return true; }
bool CMangaEngine::Rotate(int, ProgressCallback) { return true; }
TBpp32 CMangaEngine::PixelGet(int, int) { return TBpp32(0u); }
TBpp32 CMangaEngine::PixelGetB(int, int) const { return TBpp32(0u); }
TBpp32 CMangaEngine::PixelGetDetail(int, int, bool, bool) { return TBpp32(0u); }
TBpp32 CMangaEngine::PixelGetBucketProtect(int, int) { return TBpp32(0u); }
TBpp32 CMangaEngine::PixelGetFromLayer(int, int, bool& is32) const {
  is32 = false;
  return TBpp32(0u);
}
bool CMangaEngine::PixelGetExist(int, int, bool, std::vector<int>& out) { return !out.empty(); }
TBpp32* CMangaEngine::CacheLine(int, bool) { return nullptr; }
void CMangaEngine::PixelSet(TLayerMode, TBpp32*, TBpp32, int) {}

}  // namespace sarn
