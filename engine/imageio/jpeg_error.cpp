#include "engine/imageio/jpeg_error.h"

#include <jerror.h>

#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  // libjpeg's own buffers (and the encoder's growing output) refused: the command
  // says memory ran out, not that the file is bad.
  if (err->pub.msg_code == JERR_OUT_OF_MEMORY) NoteMemoryShortage();
  std::longjmp(err->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  switch (err->pub.msg_code) {
    case JWRN_JPEG_EOF:         // the data ended early; libjpeg pads with grey
    case JWRN_HIT_MARKER:       // entropy data cut by a marker
    case JWRN_MUST_RESYNC:      // a restart marker lost
    case JWRN_NOT_SEQUENTIAL:   // scans out of order
    case JWRN_HUFF_BAD_CODE:    // corrupt entropy data
    case JWRN_BOGUS_PROGRESSION:
      err->damaged = true;
      break;
    default:
      break;  // harmless oddities (stray bytes between markers, odd markers)
  }
}

void OutputNothing(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* JpegErrorInit(TJpegError* err) {
  jpeg_std_error(&err->pub);
  err->pub.error_exit = ErrorExit;
  err->pub.emit_message = EmitMessage;
  err->pub.output_message = OutputNothing;
  err->damaged = false;
  return &err->pub;
}

}  // namespace sarn
