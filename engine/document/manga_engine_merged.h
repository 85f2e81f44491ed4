#pragma once
// The merged-image cache of one document: the area changed since the navigator last
// redrew, and an optional tiled cache of the whole composite.

namespace sarn {

class CMangaEngine;

class CMangaEngineMerged {
 public:
  explicit CMangaEngineMerged(CMangaEngine* owner) : engine(owner) {}
  CMangaEngineMerged(const CMangaEngineMerged&) = delete;
  CMangaEngineMerged& operator=(const CMangaEngineMerged&) = delete;

  CMangaEngine* engine = nullptr;  // the document (not owned)
};

}  // namespace sarn
