/*
 * Keeps a most-recently-used list of paths, newest first, in a fixed-size vector whose first count
 * slots are in use. The list is mirrored to a config store under keys made of a prefix and the
 * slot number. Initialize runs first; Open loads, Add and Top reorder, Remove deletes, and Save
 * writes back.
 */
#include "engine/util/mru.h"

#include <algorithm>

#include "engine/util/config_file.h"
#include "engine/util/string_util.h"

namespace sarn {

void CMRU::Initialize(CConfigFile* store, int newRoom, const std::string& newFolder,
                      const std::string& newKeyPrefix) {
  config = store;
  room = std::max(newRoom, 0);
  folder = newFolder;
  keyPrefix = newKeyPrefix;
  entries.resize(static_cast<size_t>(room));
  count = std::min(count, room);
}

std::string CMRU::Key(int index) const { return keyPrefix + IntToString(index); }

bool CMRU::Open() {
  for (auto& entry : entries) entry.clear();
  count = 0;
  if (!config) return true;
  for (int i = 0; i < room; ++i) {
    std::u16string path;
    // A stored path already in the list is skipped, so duplicate keys collapse and later entries
    // move up.
    if (ConfigGetStrN(*config, folder, Key(i), path) && !Exists(path)) {
      entries[static_cast<size_t>(count++)] = path;
    }
  }
  return true;
}

bool CMRU::Save() {
  if (!config) return true;
  for (int i = 0; i < count; ++i) ConfigSetStrN(*config, folder, Key(i), entries[static_cast<size_t>(i)]);
  // Clearing the keys past count keeps entries removed this session from returning on the next
  // Open.
  for (int i = count; i < room; ++i) config->RemoveValue(folder, Key(i));
  return true;
}

bool CMRU::Exists(const std::u16string& path) const {
  return std::find(entries.begin(), entries.begin() + count, path) != entries.begin() + count;
}

bool CMRU::Add(const std::u16string& path) {
  if (path.empty() || room < 1) return false;
  const auto end = entries.begin() + count;
  const auto found = std::find(entries.begin(), end, path);
  // An existing path is moved to the front and false is returned, so false does not mean the list
  // is unchanged.
  if (found != end) {
    Top(static_cast<int>(found - entries.begin()));
    return false;
  }
  // Slide everything down one slot; when full, the oldest entry falls off the end.
  const int keep = std::min(count, room - 1);
  // Example with room 3 and a full list: keep is 2, slots 0 and 1 move to 1 and 2, and the old
  // slot 2 is lost.
  std::move_backward(entries.begin(), entries.begin() + keep, entries.begin() + keep + 1);
  entries[0] = path;
  count = std::min(count + 1, room);
  return true;
}

bool CMRU::Top(int index) {
  if (index < 0 || index >= count) return false;
  // Moves the chosen entry to slot 0 and shifts the ones before it down by one, keeping their
  // order.
  std::rotate(entries.begin(), entries.begin() + index, entries.begin() + index + 1);
  return true;
}

void CMRU::Remove(int index) {
  if (index < 0 || index >= count) return;
  std::move(entries.begin() + index + 1, entries.begin() + count, entries.begin() + index);
  --count;
  entries[static_cast<size_t>(count)].clear();
}

}  // namespace sarn
