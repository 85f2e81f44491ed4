#include "engine/vector/text_balloon.h"

namespace sarn {

void CTextBalloon::UpdateImage(CImage32* out, int /*dpi*/) const {
  if (out == nullptr) return;
  out->Resize(1, 1);
  out->Fill(TBpp32());
}

void CTextBalloon::UpdateImage(CImage1* out, int /*dpi*/) const {
  if (out == nullptr) return;
  out->Resize(1, 1);
  out->Fill(TBpp1(0));
}

}  // namespace sarn
