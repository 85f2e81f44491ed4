#include "engine/document/layer_tree.h"

#include <algorithm>
#include <unordered_map>

namespace sarn {

int FindLayerIndexByID(const std::vector<const CMangaLayer*>& rows, int id) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] && rows[i]->id == id) return static_cast<int>(i);
  }
  return -1;
}

int DropBrokenParents(const std::vector<CMangaLayer*>& rows) {
  // From the top down, the folders that enclose the current position, outermost
  // first: a layer may name only one of them, and naming one closes the folders
  // inside it.
  std::vector<int> open;
  int dropped = 0;
  for (size_t k = rows.size(); k-- > 0;) {
    CMangaLayer* layer = rows[k];
    if (!layer) continue;
    if (layer->parentId == -1) {
      open.clear();
    } else {
      const auto it = std::find(open.rbegin(), open.rend(), layer->parentId);
      if (it == open.rend()) {
        layer->parentId = -1;
        open.clear();
        ++dropped;
      } else {
        open.erase(it.base(), open.end());
      }
    }
    if (layer->type == kLayerFolder) open.push_back(layer->id);
  }
  return dropped;
}

CLayerTreeCache& ThreadLayerTreeCache() {
  thread_local CLayerTreeCache cache;
  return cache;
}

void CLayerTree::Build(const std::vector<const CMangaLayer*>& rows) {
  const size_t n = rows.size();
  parent_.assign(n, kTop);
  depth_.assign(n, 0);
  order_.clear();
  order_.reserve(n);

  // First index of every id.
  std::unordered_map<int, int> byId;
  byId.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    if (rows[i]) byId.emplace(rows[i]->id, static_cast<int>(i));
  }
  for (size_t i = 0; i < n; ++i) {
    if (!rows[i] || rows[i]->parentId == -1) continue;
    auto it = byId.find(rows[i]->parentId);
    parent_[i] = it == byId.end() ? kMissing : it->second;
  }

  // Depths by walking each chain once; a chain that returns to a layer on the current
  // path is cut at the link that closes it.
  enum : char { kNew, kOnPath, kDone };
  std::vector<char> state(n, kNew);
  std::vector<int> path;
  for (size_t start = 0; start < n; ++start) {
    if (state[start] != kNew) continue;
    path.clear();
    int cur = static_cast<int>(start);
    while (true) {
      state[static_cast<size_t>(cur)] = kOnPath;
      path.push_back(cur);
      const int p = parent_[static_cast<size_t>(cur)];
      if (p < 0) break;
      if (state[static_cast<size_t>(p)] == kOnPath) {
        parent_[static_cast<size_t>(cur)] = kMissing;
        break;
      }
      if (state[static_cast<size_t>(p)] == kDone) break;
      cur = p;
    }
    // Unwind from the topmost layer of the path down to the start.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      const size_t k = static_cast<size_t>(*it);
      const int p = parent_[k];
      depth_[k] = p >= 0 ? depth_[static_cast<size_t>(p)] + 1 : 0;
      state[k] = kDone;
    }
  }

  // Ancestors before descendants: a counting sort by depth.
  int maxDepth = 0;
  for (int d : depth_) maxDepth = std::max(maxDepth, d);
  std::vector<int> start(static_cast<size_t>(maxDepth) + 2, 0);
  for (int d : depth_) ++start[static_cast<size_t>(d) + 1];
  for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
  order_.resize(n);
  for (size_t i = 0; i < n; ++i)
    order_[static_cast<size_t>(start[static_cast<size_t>(depth_[i])]++)] = static_cast<int>(i);
}

}  // namespace sarn
