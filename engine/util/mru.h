#pragma once
// A most-recently-used list of paths, newest first, with a fixed room, kept as the
// str values prefix + "0", prefix + "1", ... in one folder of a settings store.

#include <string>
#include <vector>

namespace sarn {

class CConfigFile;

class CMRU {
 public:
  CMRU() = default;

  // Binds the list to a store (not owned) and makes `room` slots. A room below 1
  // gives a list that holds nothing; entries beyond a smaller room are dropped.
  void Initialize(CConfigFile* store, int room, const std::string& folder, const std::string& keyPrefix);
  // Reads the list from the store, replacing what it held: missing keys leave no
  // gap and a repeated path is kept once. Always true.
  bool Open();
  // Writes the entries under the keys 0 to count - 1 and removes the keys from
  // count to room - 1, so removed entries do not come back at the next Open.
  // Always true.
  bool Save();
  bool Exists(const std::u16string& path) const;
  // Puts the path at the top. True when a new entry was made; false for an empty
  // path or one already listed (which moves to the top).
  bool Add(const std::u16string& path);
  // Moves the entry at `index` to the top; false, changing nothing, when out of range.
  bool Top(int index);
  // Takes the entry at `index` out; nothing happens when out of range.
  void Remove(int index);

  CConfigFile* config = nullptr;
  int room = 0;
  std::string folder;
  std::string keyPrefix;
  // `room` slots, slot 0 the newest; slots from `count` on hold no entry.
  std::vector<std::u16string> entries;
  int count = 0;

 private:
  std::string Key(int index) const;
};

}  // namespace sarn
