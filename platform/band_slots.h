#pragma once
// Numbered resources that the bands of one call on the worker pool share out among
// themselves (line caches, drawing slots, scratch sets): a band takes a free number
// as it starts and gives it back as it ends, also when it throws, so that no two
// bands running at once hold the same number and no number is lost to a band that
// failed. The call must run at most Count() bands at a time (its thread limit).

#include <mutex>
#include <numeric>
#include <vector>

namespace sarn {

class CBandSlots {
 public:
  explicit CBandSlots(int count)
      : free_(static_cast<size_t>(count > 0 ? count : 0)), top_(count > 0 ? count : 0) {
    // Taken from the top: slot 0 first.
    std::iota(free_.rbegin(), free_.rend(), 0);
  }
  CBandSlots(const CBandSlots&) = delete;
  CBandSlots& operator=(const CBandSlots&) = delete;

  int Count() const { return static_cast<int>(free_.size()); }

  // One band's number, held until the lease ends.
  class CLease {
   public:
    explicit CLease(CBandSlots& slots) : slots_(slots), index_(slots.Take()) {}
    ~CLease() { slots_.Give(index_); }
    CLease(const CLease&) = delete;
    CLease& operator=(const CLease&) = delete;
    int Index() const { return index_; }

   private:
    CBandSlots& slots_;
    int index_;
  };

 private:
  int Take() {
    std::lock_guard<std::mutex> hold(lock_);
    return free_[static_cast<size_t>(--top_)];
  }
  // Never allocates: the list holds room for every number.
  void Give(int index) {
    std::lock_guard<std::mutex> hold(lock_);
    free_[static_cast<size_t>(top_++)] = index;
  }

  std::mutex lock_;
  std::vector<int> free_;
  int top_;
};

}  // namespace sarn
