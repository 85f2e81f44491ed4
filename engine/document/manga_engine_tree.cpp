#include "engine/document/manga_engine.h"

namespace sarn {

CMangaLayer* CMangaEngine::FindLayerByID(int) const { return nullptr; }
int CMangaEngine::FolderIndex(int) const { return -1; }
bool CMangaEngine::BelongFolder(int, int) const { return false; }
std::vector<int> CMangaEngine::BelongLayers(int) const { return {}; }
bool CMangaEngine::FolderRange(int, int* first, int*) const {
  if (first) *first = -1;
  return false;
}
int CMangaEngine::GetLevel(int) const { return 0; }
int CMangaEngine::LayerIndent(int, bool*) const { return 0; }
int CMangaEngine::LayerRoot(int) const { return 0; }
bool CMangaEngine::LayerVisible(int) const { return false; }
bool CMangaEngine::LayerLocked(int) const { return false; }
bool CMangaEngine::LayerDraft(int) const { return false; }
bool CMangaEngine::LayerLinked(int, int) const { return false; }
bool CMangaEngine::LayerOpened(int) const { return true; }
void CMangaEngine::UILayerList(std::vector<CMangaLayer*>&, std::vector<int>&) const {}
int CMangaEngine::LayerNumWithoutFolder() const { return 0; }

bool CMangaEngine::ClipBase(int) const { return false; }
int CMangaEngine::MergeClipping(const CMangaLayer*, int) const { return -1; }
CImage32* CMangaEngine::ClipBuffer(int, NRECT**, int) const { return nullptr; }
int CMangaEngine::BaseLayer(int, bool* found) const {
  if (found) *found = true;
  return -1;
}
bool CMangaEngine::Clippable(int) const { return false; }
bool CMangaEngine::Maskable(int index) const { return index != 0; }
void CMangaEngine::InitFirstFolder(int) {}
int CMangaEngine::FolderIndexThrough(int, bool*, int*) const { return -1; }

bool CMangaEngine::IncludeClip() const { return false; }
bool CMangaEngine::IncludeMask() const { return false; }
bool CMangaEngine::IncludeVectorLayer() const { return false; }
bool CMangaEngine::IncludeHalftone() const { return false; }
bool CMangaEngine::IncludeColoredLayer() const { return false; }
int CMangaEngine::UsedColor() const { return 8; }
void CMangaEngine::UsedFonts(std::vector<std::u16string>&) const {}
int CMangaEngine::VisibleVectorObjectNum() const { return 0; }
int CMangaEngine::ComicTemplateNum() const { return 0; }
void CMangaEngine::InitCutState() {}

}  // namespace sarn
