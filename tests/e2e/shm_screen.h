#pragma once
// The screen read through shared memory (MIT-SHM). The X server copies the screen
// straight into memory this process maps, so reading it moves no pixels over the
// socket and takes no fresh memory. The driver reads the screen ten times a second
// while it waits for the program to settle; read through the socket into new images
// each time, those reads were the largest use of the processor in a run, this
// process's and the X server's.

#include <QImage>

#include <cstddef>
#include <vector>

namespace sarn::e2e {

class CShmScreen {
 public:
  // The one reader of this process, made on first use.
  static CShmScreen& Get();

  // Reads the whole screen into the shared image; false when shared memory is not to
  // be had (the callers then grab through Qt).
  bool Read();
  // The pixels last read, rows of BytesPerLine() bytes, 32 bits a pixel (B, G, R, pad).
  const unsigned char* Bits() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BytesPerLine() const;
  // The pixels last read as an opaque RGB32 image of their own. Its memory is reused
  // once no caller holds the image any more: a fresh image each time, a run's polls
  // of the screen would pay the system for some thousands of new pages a second.
  QImage Image();

  // Whether the pixels last read equal those kept by Keep(), and keeping them.
  bool SameAsKept() const;
  // The same, within `area` of the screen alone.
  bool SameAsKept(const QRect& area) const;
  void Keep();

 private:
  CShmScreen();
  ~CShmScreen() = delete;
  bool SameSizeKept() const;  // lives as long as the process, with its X connection

  struct TState;
  TState* state_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::vector<unsigned char> kept_;
  QImage image_;
};

}  // namespace sarn::e2e
