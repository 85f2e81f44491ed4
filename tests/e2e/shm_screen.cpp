#include "shm_screen.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

// Xlib last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace sarn::e2e {
namespace {

// Set by the error handler while the server attaches the segment.
bool g_attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
  g_attachFailed = true;
  return 0;
}

}  // namespace

struct CShmScreen::TState {
  Display* display = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
};

CShmScreen& CShmScreen::Get() {
  static CShmScreen* screen = new CShmScreen();
  return *screen;
}

CShmScreen::CShmScreen() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  if (!XShmQueryExtension(d)) {
    XCloseDisplay(d);
    return;
  }
  const int s = DefaultScreen(d);
  auto* state = new TState;
  state->display = d;
  state->image = XShmCreateImage(d, DefaultVisual(d, s), static_cast<unsigned>(DefaultDepth(d, s)), ZPixmap, nullptr,
                                 &state->segment, static_cast<unsigned>(DisplayWidth(d, s)),
                                 static_cast<unsigned>(DisplayHeight(d, s)));
  bool ok = state->image && state->image->bits_per_pixel == 32;
  if (ok) {
    const size_t bytes = static_cast<size_t>(state->image->bytes_per_line) * static_cast<size_t>(state->image->height);
    state->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    ok = state->segment.shmid >= 0;
  }
  if (ok) {
    void* at = shmat(state->segment.shmid, nullptr, 0);
    // Removed now, it goes once both sides have let it go, also when this process
    // ends without a word.
    shmctl(state->segment.shmid, IPC_RMID, nullptr);
    ok = at != reinterpret_cast<void*>(-1);
    if (ok) {
      state->segment.shmaddr = state->image->data = static_cast<char*>(at);
      state->segment.readOnly = False;
      g_attachFailed = false;
      XErrorHandler previous = XSetErrorHandler(NoteAttachError);
      ok = XShmAttach(d, &state->segment) != 0;
      XSync(d, False);
      XSetErrorHandler(previous);
      ok = ok && !g_attachFailed;
    }
  }
  if (!ok) {
    // The image's data is the segment, not malloc's: it is not XDestroyImage's to free.
    if (state->image) {
      state->image->data = nullptr;
      XDestroyImage(state->image);
    }
    if (state->segment.shmaddr) shmdt(state->segment.shmaddr);
    XCloseDisplay(d);
    delete state;
    return;
  }
  state_ = state;
  width_ = state->image->width;
  height_ = state->image->height;
}

bool CShmScreen::Read() {
  return state_ && XShmGetImage(state_->display, DefaultRootWindow(state_->display), state_->image, 0, 0, AllPlanes);
}

const unsigned char* CShmScreen::Bits() const {
  return state_ ? reinterpret_cast<const unsigned char*>(state_->image->data) : nullptr;
}

int CShmScreen::BytesPerLine() const { return state_ ? state_->image->bytes_per_line : 0; }

QImage CShmScreen::Image() {
  // Written over only while this reader alone holds it: an image a caller kept stays.
  if (image_.isNull() || !image_.isDetached() || image_.size() != QSize(width_, height_)) {
    image_ = QImage(width_, height_, QImage::Format_RGB32);
  }
  QImage& image = image_;
  if (!state_) return image;
  for (int y = 0; y < height_; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
    std::memcpy(out, Bits() + static_cast<size_t>(y) * static_cast<size_t>(BytesPerLine()),
                static_cast<size_t>(width_) * 4);
    // The server leaves the pad byte as it likes; an RGB32 image's is 0xFF.
    for (int x = 0; x < width_; ++x) out[x] |= 0xFF000000u;
  }
  return image;
}

bool CShmScreen::SameAsKept() const {
  return SameSizeKept() && std::memcmp(kept_.data(), Bits(), kept_.size()) == 0;
}

bool CShmScreen::SameAsKept(const QRect& area) const {
  const QRect r = area & QRect(0, 0, width_, height_);
  if (!SameSizeKept()) return false;
  const size_t line = static_cast<size_t>(BytesPerLine());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const size_t at = static_cast<size_t>(y) * line + static_cast<size_t>(r.left()) * 4;
    if (std::memcmp(kept_.data() + at, Bits() + at, static_cast<size_t>(r.width()) * 4) != 0) return false;
  }
  return true;
}

bool CShmScreen::SameSizeKept() const {
  return state_ && kept_.size() == static_cast<size_t>(BytesPerLine()) * static_cast<size_t>(height_);
}

void CShmScreen::Keep() {
  if (!state_) return;
  kept_.assign(Bits(), Bits() + static_cast<size_t>(BytesPerLine()) * static_cast<size_t>(height_));
}

}  // namespace sarn::e2e
