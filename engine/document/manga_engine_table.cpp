#include "engine/document/manga_engine.h"

namespace sarn {

CMangaLayer* CMangaEngine::AddLayer32(int*, bool, bool) { return nullptr; }
CMangaLayer* CMangaEngine::AddLayer8(int*, bool) { return nullptr; }
CMangaLayer* CMangaEngine::AddLayer1(int*, bool) { return nullptr; }
CMangaLayer* CMangaEngine::AddLayerVector(int*, bool) { return nullptr; }
CMangaLayer* CMangaEngine::AddLayerText(int*, bool) { return nullptr; }
CMangaLayer* CMangaEngine::AddLayerFolder(int*, bool) { return nullptr; }
CMangaLayer* CMangaEngine::AddLayerForPSD(TBpp32) { return nullptr; }
CMangaLayer* CMangaEngine::AddLayer(int, const CMangaLayer*) { return nullptr; }
CMangaLayer* CMangaEngine::AddLayerCopy(int*) { return nullptr; }
CMangaVector* CMangaEngine::AddVector(CMangaLayer*, int) { return nullptr; }
CMangaLayer* CMangaEngine::AddLayerOption(bool*, bool*, bool, bool) { return nullptr; }
int CMangaEngine::OpenBelongFolder(int) { return -1; }
bool CMangaEngine::SimpleDuplicate() const { return true; }
void CMangaEngine::RemoveLayer(int) {}
void CMangaEngine::CombineLower() {}
void CMangaEngine::CombineLower(int) {}
void CMangaEngine::CombineFolder() {}
void CMangaEngine::SetGroup(int) {}
bool CMangaEngine::SetLayerParent(int, int) { return false; }

bool CMangaEngine::CanAddLayer() const { return false; }
bool CMangaEngine::CanDuplicateLayer() const { return false; }
bool CMangaEngine::CanRemoveLayer() const { return false; }
bool CMangaEngine::CanCombineLayer() const { return false; }
bool CMangaEngine::CanCombineFolder() const { return false; }
bool CMangaEngine::CanLayerUpper() const { return false; }
bool CMangaEngine::CanLayerLower() const { return false; }
bool CMangaEngine::CanMaterialUpper() const { return false; }
bool CMangaEngine::CanMaterialLower() const { return false; }
bool CMangaEngine::CanTransformLayer() const { return false; }
bool CMangaEngine::CanLayerToSelect() const { return false; }
bool CMangaEngine::CanSetGroup(int) const { return false; }
NRECT CMangaEngine::FolderRect() const { return NRECT(); }

}  // namespace sarn
