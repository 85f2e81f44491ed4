#pragma once
// Everything the status captions read about a canvas: the tool, brush and key state,
// the document with its rulers, the view, and the mouse handler's positions and drag
// flags. The canvas's event hub fills one for every caption it makes.

#include "engine/input/input_view.h"

namespace sarn {

class CMangaAlign;
class CMangaControl;
class CMangaEngine;
class CMangaKeyState;
class CMangaTool;

struct TCaptionInput {
  const CMangaTool* tool = nullptr;
  const CMangaControl* control = nullptr;
  const CMangaKeyState* keys = nullptr;
  CMangaEngine* engine = nullptr;
  const CMangaAlign* align = nullptr;
  const IInputView* view = nullptr;  // none: unrotated, nothing floating
  // Image pixels: the pointer and the press, unsnapped and snapped.
  double imageX = 0.0;
  double imageY = 0.0;
  double pressImageX = 0.0;
  double pressImageY = 0.0;
  double snapX = 0.0;
  double snapY = 0.0;
  double pressSnapX = 0.0;
  double pressSnapY = 0.0;
  bool penSizeDrag = false;
  bool selectMoveDrag = false;
  bool movingPart = false;
  bool objectMoving = false;  // an object of the active vector layer is being dragged
};

}  // namespace sarn
