/*
 * Turns and flips tiled images. Each operation keeps a copy of the picture and empties or resizes
 * the target. WriteBack then walks the copy's stored tiles and sends each pixel to the place Land
 * computes. Tiles never stored in the copy are skipped, so their area stays as Clear or Resize
 * left it. TurnTile and FlipTile rewrite the image in place; Turned builds a turned picture into
 * out and reports whether it was made without a memory shortage.
 */
#include "engine/raster/rotate_tile.h"

#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

// Land maps forward, from old place to new, unlike the inverse mapping in rotate.cpp.
enum class TMove { kHalf, kLeft, kRight, kMirror, kUpsideDown };

// Where old pixel (x, y) of a w x h picture lands.
inline void Land(TMove move, int w, int h, int x, int y, int* nx, int* ny) {
  switch (move) {
    case TMove::kHalf:
      *nx = w - 1 - x;
      *ny = h - 1 - y;
      break;
    // Example: with w = 4 and h = 2, old (3, 0) lands at (0, 0), so the top-right corner goes to
    // the top left.
    case TMove::kLeft:
      *nx = y;
      *ny = w - 1 - x;
      break;
    case TMove::kRight:
      *nx = h - 1 - y;
      *ny = x;
      break;
    case TMove::kMirror:
      *nx = w - 1 - x;
      *ny = y;
      break;
    case TMove::kUpsideDown:
      *nx = x;
      *ny = h - 1 - y;
      break;
  }
}

// Writes every stored pixel of copy to its new place in image (already emptied).
template <class Tile>
void WriteBack(Tile& image, const Tile& copy, TMove move, ProgressCallback progress) {
  constexpr int kSize = Tile::kTileSize;
  const int w = copy.Width(), h = copy.Height();
  for (int r = 0; r < copy.Rows(); ++r) {
    for (int c = 0; c < copy.Cols(); ++c) {
      const unsigned char* bits = copy.TileBits(c, r);
      // A null pointer means the tile is not stored, and none of its pixels are written.
      if (!bits) continue;
      // These bounds stop at the picture edge, because the last row and column of tiles may be
      // only partly inside the picture.
      for (int ty = 0; ty < kSize && r * kSize + ty < h; ++ty) {
        for (int tx = 0; tx < kSize && c * kSize + tx < w; ++tx) {
          int nx, ny;
          Land(move, w, h, c * kSize + tx, r * kSize + ty, &nx, &ny);
          // Zeros are stored only into tiles that exist already.
          image.PixelSet(nx, ny, Tile::ReadPixel(bits, tx, ty));
        }
      }
    }
    // Reported once per row of tiles of the copy.
    CallbackStep(progress, r, copy.Rows());
  }
}

template <class Tile>
void TurnTile(Tile& image, Tile& work, TMove move, ProgressCallback progress) {
  Tile own;
  // The image cannot serve as its own copy, so a local tile image takes its place when work is the
  // image.
  Tile& keep = &work == &image ? own : work;
  if (!keep.Copy(image)) return;
  if (move == TMove::kLeft || move == TMove::kRight) {
    // Quarter turns swap the size; the half turn keeps the size and only empties the image.
    image.Resize(keep.Height(), keep.Width());
  } else {
    image.Clear();
  }
  WriteBack(image, keep, move, progress);
}

template <class Tile>
void FlipTile(Tile& image, TMove move, ProgressCallback progress) {
  // FlipTile takes no work image, so the copy lives only for this call.
  Tile copy;  // released on return
  if (!copy.Copy(image)) return;
  image.Clear();
  WriteBack(image, copy, move, progress);
}

template <class Tile>
bool Turned(const Tile& image, int turn, Tile& out) {
  // The turn code indexes this table: 0 right, 1 left, 2 mirror, 3 upside down, 4 half. Only 0 and
  // 1 swap width and height.
  static constexpr TMove kMoves[5] = {TMove::kRight, TMove::kLeft, TMove::kMirror, TMove::kUpsideDown, TMove::kHalf};
  if (turn < 0 || turn > 4) return false;
  const CMemoryWatch watch;
  const bool quarter = turn == 0 || turn == 1;
  // The lambda returns false when Resize fails; made is ShortageSafe's result, with false as its
  // second argument.
  const bool made = ShortageSafe([&] {
    out.Clear();
    if (!out.Resize(quarter ? image.Height() : image.Width(), quarter ? image.Width() : image.Height())) return false;
    WriteBack(out, image, kMoves[turn], nullptr);
    return true;
  }, false);
  // The watch is created before the work starts. A shortage it sees makes the result false even
  // when the lambda finished.
  return made && !watch.Short();
}

}  // namespace

bool TurnedTile(const CImageTile32& image, int turn, CImageTile32& out) { return Turned(image, turn, out); }
bool TurnedTile(const CImageTile8& image, int turn, CImageTile8& out) { return Turned(image, turn, out); }
bool TurnedTile(const CImageTile1& image, int turn, CImageTile1& out) { return Turned(image, turn, out); }

void Rot180Tile(CImageTile32& image, CImageTile32& work, ProgressCallback progress) {
  TurnTile(image, work, TMove::kHalf, progress);
}
void Rot180Tile(CImageTile8& image, CImageTile8& work, ProgressCallback progress) {
  TurnTile(image, work, TMove::kHalf, progress);
}
void Rot180Tile(CImageTile1& image, CImageTile1& work, ProgressCallback progress) {
  TurnTile(image, work, TMove::kHalf, progress);
}
void RotLeftTile(CImageTile32& image, CImageTile32& work, ProgressCallback progress) {
  TurnTile(image, work, TMove::kLeft, progress);
}
void RotLeftTile(CImageTile8& image, CImageTile8& work, ProgressCallback progress) {
  TurnTile(image, work, TMove::kLeft, progress);
}
void RotLeftTile(CImageTile1& image, CImageTile1& work, ProgressCallback progress) {
  TurnTile(image, work, TMove::kLeft, progress);
}
void RotRightTile(CImageTile32& image, CImageTile32& work, ProgressCallback progress) {
  TurnTile(image, work, TMove::kRight, progress);
}
void RotRightTile(CImageTile8& image, CImageTile8& work, ProgressCallback progress) {
  TurnTile(image, work, TMove::kRight, progress);
}
void RotRightTile(CImageTile1& image, CImageTile1& work, ProgressCallback progress) {
  TurnTile(image, work, TMove::kRight, progress);
}

void MirrorTile(CImageTile32& image, ProgressCallback progress) { FlipTile(image, TMove::kMirror, progress); }
void MirrorTile(CImageTile8& image, ProgressCallback progress) { FlipTile(image, TMove::kMirror, progress); }
void MirrorTile(CImageTile1& image, ProgressCallback progress) { FlipTile(image, TMove::kMirror, progress); }
void UpsideDownTile(CImageTile32& image, ProgressCallback progress) {
  FlipTile(image, TMove::kUpsideDown, progress);
}
void UpsideDownTile(CImageTile8& image, ProgressCallback progress) {
  FlipTile(image, TMove::kUpsideDown, progress);
}
void UpsideDownTile(CImageTile1& image, ProgressCallback progress) {
  FlipTile(image, TMove::kUpsideDown, progress);
}

}  // namespace sarn
