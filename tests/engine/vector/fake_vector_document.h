#pragma once
// A document of fixed size and resolution for vector object tests.

#include "engine/vector/vector_document.h"

namespace sarn {

class CFakeVectorDocument : public CVectorDocument {
 public:
  int w = 1000, h = 800, dpi = 600;
  int rulerMode = 0;
  int Width() const override { return w; }
  int Height() const override { return h; }
  int Dpi() const override { return dpi; }
  int StrokeSnapMode() const override { return rulerMode; }
};

}  // namespace sarn
