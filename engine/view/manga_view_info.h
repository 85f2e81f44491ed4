#pragma once
// The view transform of one canvas view: zoom, view offset, rotation and mirror, the
// zoom steps along the engine settings' table, and the maps between image and client
// coordinates that ignore rotation and mirror (the view's own maps add them).

namespace sarn {

class CMangaView;

class CMangaViewInfo {
 public:
  explicit CMangaViewInfo(CMangaView* view) : owner(view) {}

  CMangaView* owner = nullptr;  // gives the client size and the document
  double zoom = 1.0;            // client pixels per image pixel
  double viewX = 0.0;           // offset in client pixels, zoomed unrotated frame
  double viewY = 0.0;
  double rot = 0.0;  // radians, in [0, 2pi)
  double mirrorX = 1.0;
  double mirrorY = 1.0;

  // Clamped into the zoom table's range (unclamped while there is no table).
  void SetZoom(double z);
  void ZoomIn();
  void ZoomOut();
  // The largest entry not above z (the first when z is below all), its index, and
  // whether z is an entry exactly.
  double ZoomNearest(double z, int* index, bool* exact) const;
  // Entry i, clamped to the table.
  double ZoomConstant(int i) const;
  void Copy(const CMangaViewInfo* other);

  void ImageToCanvas(double a, double b, double x, double y, double* cx, double* cy) const;
  void ImageToCanvas(double x, double y, double* cx, double* cy) const;
  void ClientToImage(double cx, double cy, double* ix, double* iy) const;
  void ImageToClient(double ix, double iy, double* cx, double* cy) const;

  void AddView(double dx, double dy) {
    viewX += dx;
    viewY += dy;
  }
  void SetView(double x, double y) {
    viewX = x;
    viewY = y;
  }
  // Below 1:1 the offset is truncated to whole client pixels.
  void AlignView();
  // One correction each way: below 0 adds 2pi, then at or above 2pi subtracts it.
  void SetRot(double a);
  bool UseRM() const { return rot != 0.0 || mirrorX != 1.0 || mirrorY != 1.0; }
  bool UseMirror() const { return mirrorX != 1.0; }
  // Pans by a delta measured on the window.
  void AddViewOnWindow(double dx, double dy);

 private:
  const double* Table(int* n) const;
  double Width() const;
  double Height() const;
  double ClientW() const;
  double ClientH() const;
};

}  // namespace sarn
