#pragma once
// The owning lists of the engine: a fixed-capacity table of objects with a current
// index (the active layer, the current vector object, the current material, the
// primitives of a 3D scene).
// The table never grows; a full list refuses to add.
//
// Items 0 .. count - 1 are owned by the list and every slot above them is empty.
// Where each operation leaves `current` matters to the callers, so the rules are
// kept exactly: erasing below the current item does not adjust it (it then names the
// item that moved into its slot), and `current` is meaningful only while the list is
// not empty.

#include <algorithm>
#include <memory>
#include <utility>

namespace sarn {

template <class T, int N>
class class_array {
  static_assert(N > 0, "a list holds at least one item");

 public:
  static constexpr int kCapacity = N;

  // The current item's index; callers move it directly where the Parts of the model
  // say so (the active layer, the current object).
  int current = 0;

  class_array() : items_(std::make_unique<std::unique_ptr<T>[]>(N)) {}
  class_array(const class_array&) = delete;
  class_array& operator=(const class_array&) = delete;
  ~class_array() = default;

  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  bool Full() const { return count_ >= N; }
  bool Valid(int i) const { return i >= 0 && i < count_; }

  // Item i, or null when i is not an index of the list.
  T* At(int i) const { return Valid(i) ? items_[i].get() : nullptr; }
  T* operator[](int i) const { return At(i); }
  // The current item, or null for an empty list or an index out of range.
  T* Current() const { return At(current); }
  // The index of the item, or -1 when the list does not hold it.
  int IndexOf(const T* item) const {
    for (int i = 0; i < count_; ++i) {
      if (items_[i].get() == item) return i;
    }
    return -1;
  }

  // Appends a default-constructed item and makes it current; its index goes to
  // *index (when given). Null, with nothing changed, when the list is full.
  T* add(int* index) {
    if (count_ >= N) return nullptr;
    items_[count_] = std::make_unique<T>();
    if (index) *index = count_;
    current = count_;
    return items_[count_++].get();
  }

  // Appends an item made beforehand and makes it current, allocating nothing, so that
  // an item built aside joins the list whole. Null with nothing changed (the item
  // released) when the list is full or the item null.
  T* adopt(std::unique_ptr<T> item, int* index = nullptr) {
    if (count_ >= N || !item) return nullptr;
    items_[count_] = std::move(item);
    if (index) *index = count_;
    current = count_;
    return items_[count_++].get();
  }

  // Puts item into slot i and hands back the item it held; `current` is unchanged.
  // A bad index or a null item changes nothing and the given item comes back.
  std::unique_ptr<T> replace(int i, std::unique_ptr<T> item) {
    if (!Valid(i) || !item) return item;
    items_[i].swap(item);
    return item;
  }

  // Deletes item i and closes the gap. Afterwards a current index past the end
  // steps back once (and never below 0); a current index below it is left alone.
  bool erase(int i) {
    if (!Valid(i)) return false;
    items_[i].reset();
    std::rotate(Slot(i), Slot(i + 1), Slot(count_));
    --count_;
    if (current >= count_) --current;
    if (current < 0) current = 0;
    return true;
  }

  // Moves the item at `from` to index `to`; the others keep their order. The moved
  // item becomes current.
  bool insert(int to, int from) {
    if (count_ < 2 || to == from || !Valid(to) || !Valid(from)) return false;
    if (from < to) {
      std::rotate(Slot(from), Slot(from + 1), Slot(to + 1));
    } else {
      std::rotate(Slot(to), Slot(from), Slot(from + 1));
    }
    current = to;
    return true;
  }

  // Moves the block of n items starting at `from` so that it stands directly below
  // the item that was at index `to` (`to` equal to the count moves it to the top).
  // The block's topmost item becomes current. A block running past the end, or a
  // target inside the block, is refused: the callers never ask for either, and
  // accepting them would lose or duplicate items.
  bool inserts(int to, int from, int n) {
    if (count_ < 2 || to == from || to < 0 || from < 0 || to > count_ || from >= count_) return false;
    if (n < 1 || n > count_ - from) return false;
    if (to > from && to < from + n) return false;
    if (to >= from + n) {
      // Up: the items between the block and the target move down by n.
      std::rotate(Slot(from), Slot(from + n), Slot(to));
      to -= n;
    } else {
      // Down: the items from the target up to the block move up by n.
      std::rotate(Slot(to), Slot(from), Slot(from + n));
    }
    current = to + n - 1;
    return true;
  }

  // Deletes every item; `current` keeps its value.
  void clear() {
    for (int i = 0; i < count_; ++i) items_[i].reset();
    count_ = 0;
  }

  // Exchanges the items and current indexes of two lists; nothing is allocated, so a
  // list built aside can take another's place without a step that could fail.
  void swap(class_array& other) noexcept {
    items_.swap(other.items_);
    std::swap(count_, other.count_);
    std::swap(current, other.current);
  }

 private:
  std::unique_ptr<T>* Slot(int i) { return items_.get() + i; }

  std::unique_ptr<std::unique_ptr<T>[]> items_;
  int count_ = 0;
};

// A list with one selection flag per object. `selected` holds the flags at the same
// indexes as the objects; callers that erase or move an object do the same to its
// flag. The flag list's own `current` is the flag cursor, kept in step with the
// object list's `current` by the operations that move the selection.
template <class T, int N>
class class_array_sel : public class_array<T, N> {
  using Base = class_array<T, N>;

 public:
  class_array<bool, N> selected;

  // Whether object i is selected; false for an index without a flag.
  bool IsSelected(int i) const {
    const bool* flag = selected.At(i);
    return flag != nullptr && *flag;
  }
  // Sets the flag of object i; nothing for an index without a flag.
  void SetSelected(int i, bool value) {
    if (bool* flag = selected.At(i)) *flag = value;
  }
  void ClearSelection() {
    for (int i = 0; i < selected.Count(); ++i) *selected.At(i) = false;
  }
  int SelectedCount() const {
    int n = 0;
    for (int i = 0; i < selected.Count(); ++i) n += *selected.At(i) ? 1 : 0;
    return n;
  }

  // Appends a new object (and its flag) and makes it the current and only selected
  // object. Null when the object list is full; the flags are then still cleared and
  // the selection re-adjusted, leaving only the current object selected.
  T* add(int* index) {
    if (bool* flag = selected.add(index)) *flag = false;
    T* object = Base::add(index);
    ClearSelection();
    select_adjust();
    return object;
  }

  // The same at position pos: the new object (and its flag) are moved there. When
  // the move is refused (pos equal to the old count, out of range, or an empty list
  // before) the new object stays on top.
  T* add(int pos) {
    const int oldFlags = selected.Count();
    if (bool* flag = selected.add(nullptr)) {
      *flag = false;
      selected.insert(pos, oldFlags);
    }
    const int oldCount = Base::Count();
    T* object = Base::add(nullptr);
    if (object) Base::insert(pos, oldCount);
    ClearSelection();
    select_adjust();
    return object;
  }

  // add(pos) (pos < 0: add(index)) with an object made beforehand: its flag is
  // made first, so that once anything changes nothing more is allocated. Null with
  // nothing changed when the list is full or the object null.
  T* adopt(std::unique_ptr<T> object, int pos = -1) {
    if (Base::Full() || selected.Full() || !object) return nullptr;
    auto flag = std::make_unique<bool>(false);
    const int oldFlags = selected.Count();
    selected.adopt(std::move(flag));
    const int oldCount = Base::Count();
    T* added = Base::adopt(std::move(object));
    if (pos >= 0) {
      selected.insert(pos, oldFlags);
      Base::insert(pos, oldCount);
    }
    ClearSelection();
    select_adjust();
    return added;
  }

  void clear() {
    Base::clear();
    selected.clear();
  }

  // Exchanges objects, flags and current indexes with other.
  void swap(class_array_sel& other) noexcept {
    Base::swap(other);
    selected.swap(other.selected);
  }

  // Makes the selection and the current index agree: with flags set, the current
  // object must be one of them (else the highest selected index becomes current);
  // with none set, the current object becomes the only selected one.
  void select_adjust() {
    if (Base::Empty()) return;
    int highest = -1;
    for (int i = 0; i < selected.Count(); ++i) {
      if (*selected.At(i)) highest = i;
    }
    if (highest >= 0) {
      if (IsSelected(this->current)) return;
      this->current = highest;
      selected.current = highest;
      return;
    }
    if (Base::Valid(this->current) && this->current < selected.Count()) {
      SetSelected(this->current, true);
      selected.current = this->current;
    }
  }

  // Extends the selection from the current object to object i (the range selection
  // of a Shift-click): with `set` every flag of the range is set and i becomes
  // current, otherwise every flag of the range is toggled.
  void select_to(int i, bool set) {
    const int lo = std::min(this->current, i);
    const int hi = std::max(this->current, i);
    for (int k = std::max(lo, 0); k <= hi && k < selected.Count(); ++k) {
      bool* flag = selected.At(k);
      *flag = set ? true : !*flag;
    }
    if (set && i >= 0) {
      if (i < Base::Count()) this->current = i;
      if (i < selected.Count()) selected.current = i;
    }
    select_adjust();
  }
};

}  // namespace sarn
