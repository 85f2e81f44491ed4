#pragma once
// The layer palette's messages (ids 0 .. 7) and its captions.

#include <string>

namespace sarn {

constexpr int kLayerStrCount = 8;

// The text of the id in the current UI language; "%0" stands for a layer's name.
std::u16string LayerStr(int id);

// The layer palette's control captions, button hints and Layer menu items, in the
// order of TLayerCaption, in the current UI language.
enum TLayerCaption : int {
  kCapLayer,
  kCapBlend,
  kCapOpacity,
  kCapLockAlpha,
  kCapClipping,
  kCapLock,
  kHintAdd1,
  kHintAdd8,
  kHintAdd32,
  kHintAddVector,
  kHintAddCustom,
  kHintAddFolder,
  kHintRemove,
  kMenuLayer,
  kMenuAdd1,
  kMenuAdd8,
  kMenuAdd32,
  kMenuAddVector,
  kMenuAddFolder,
  kMenuAddCustom,
  kMenuAddFile,
  kMenuDuplicate,
  kMenuRasterize,
  kMenuMask,
  kMenuMaskInvert,
  kMenuProperty,
  kMenuDelete,
  kLayerCaptionCount
};
std::u16string LayerCaption(int id);
// The caption in the given language (0 Japanese, 1 English, 2 Chinese): the one
// text that lasts for the run; empty outside the ids and languages.
const char16_t* LayerCaptionIn(int id, int locale);

}  // namespace sarn
