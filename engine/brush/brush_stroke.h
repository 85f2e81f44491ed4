#pragma once
// A stroke that knows the brush it is drawn with.

#include "engine/brush/stroke.h"

namespace sarn {

class CBrushInfo;

class CBrushStroke : public CStroke {
 public:
  void SetInfo(CBrushInfo* brush) { info_ = brush; }
  // Null until SetInfo; not owned.
  CBrushInfo* Info() const { return info_; }

 private:
  CBrushInfo* info_ = nullptr;
};

}  // namespace sarn
