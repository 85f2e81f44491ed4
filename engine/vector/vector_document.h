#pragma once
// The document as its vector objects see it. Objects live below the document model,
// so they reach the size and resolution of their document, and its snapping, through
// these interfaces, which the document model implements.

namespace sarn {

class CVectorDocument {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int Dpi() const = 0;
  // The stroke snap mode of the rulers; 7 makes 3D scenes show their ruler marks.
  virtual int StrokeSnapMode() const { return 0; }

 protected:
  ~CVectorDocument() = default;
};

// Snaps a point in image pixels to the grid and rulers the caller has chosen.
class CVectorSnap {
 public:
  virtual void SnapImage(double x, double y, double* outX, double* outY) const = 0;

 protected:
  ~CVectorSnap() = default;
};

}  // namespace sarn
