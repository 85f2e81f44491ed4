#include "engine/document/manga_engine.h"

#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_select.h"

namespace sarn {

CMangaEngine::CMangaEngine(CMangaAlign* a, CMangaSystem* s)
    : CMangaCore(a, s),
      animation(std::make_unique<CMangaEngineAnimation>(this)),
      merged(std::make_unique<CMangaEngineMerged>(this)),
      raster(std::make_unique<CMangaEngineRaster>(this)),
      overlay(std::make_unique<CMangaEngineOverlay>(this)) {}

CMangaEngine::~CMangaEngine() = default;

bool CMangaEngine::Initialize(int, int) { return true; }
bool CMangaEngine::Initialize(int, int, TLayerType) { return true; }
bool CMangaEngine::SetImage(const CImageTile32&) { return true; }
bool CMangaEngine::SetImage(const CImage32&) { return true; }
bool CMangaEngine::SetImage(const CImageTile8&) { return true; }
bool CMangaEngine::SetImage(const CImage8&) { return true; }
bool CMangaEngine::SetImage(const CImageTile1&) { return true; }
bool CMangaEngine::SetImage(const CImage1&) { return true; }
void CMangaEngine::CopyProp(const CMangaEngine&) {}
void CMangaEngine::Copy(const CMangaEngine&) {}
void CMangaEngine::OnResize(int, int) {}
void CMangaEngine::Edit() {}

int CMangaEngine::ActiveIndex() const { return layers.Empty() ? -1 : layers.current; }
CMangaLayer* CMangaEngine::ActiveLayer() const { return layers.Empty() ? nullptr : layers.At(layers.current); }
CMangaSelect* CMangaEngine::ActiveSelect() const { return selects.Empty() ? nullptr : selects.At(selects.current); }
int CMangaEngine::ActiveSelectIndex() const { return selects.Empty() ? -1 : selects.current; }
void CMangaEngine::SetActive(int) {}
void CMangaEngine::SetActiveByID(int) {}
CMangaLayer* CMangaEngine::LayerAt(int index) const { return layers.At(index); }
CMangaSelect* CMangaEngine::SelectAt(int index) const { return selects.At(index); }
std::unique_ptr<CMangaLayer> CMangaEngine::SetLayer(int, std::unique_ptr<CMangaLayer> layer) { return layer; }
CMangaVector* CMangaEngine::VectorAt(int, int) const { return nullptr; }
class_array_sel<CMangaVector, CMangaLayer::kMaxVectors>* CMangaEngine::ActiveVectors() const { return nullptr; }
CMangaSelect* CMangaEngine::AddSelect8(int*) { return nullptr; }
int CMangaEngine::NextLayerID() const { return 1; }
int CMangaEngine::MaxLayerID() const { return 0; }

void CMangaEngine::UpdateCopy() {}
void CMangaEngine::UpdateCopy(int, int, int, int) {}
void CMangaEngine::UpdateCopySelect() {}
void CMangaEngine::UpdateCopySelect(int, int, int, int) {}
void CMangaEngine::UnsyncCopy() {}
void CMangaEngine::UnsyncCopy(const NRECT*) {}
void CMangaEngine::UnsyncCopySelect(const NRECT*) {}
void CMangaEngine::ResizeWorkBuffer() {}
void CMangaEngine::OnLayerResize(CMangaLayer*) {}

void CMangaEngine::ClearCache() {}
void CMangaEngine::ResizePreview(int, int) {}
void CMangaEngine::AfterDpiChanged() {}
void CMangaEngine::ResizeLayerThumb() {}
void CMangaEngine::FreeLayerMipmap() {}
void CMangaEngine::RevertLayerMipmap() {}
int64_t CMangaEngine::Size() const { return 0; }
TBpp32 CMangaEngine::IgnoredColor(TBpp32) { return TBpp32(0xFFFFFFFFu); }

}  // namespace sarn
