#pragma once
// The captions of the layer palette's Edit and Convert menus, its colour pop-up and
// custom-preset item, and of the custom layer dialog, in the three languages of the
// interface (Japanese is the design language).

#include <cstddef>

namespace sarn {

struct TDesignCaption {
  const char* component;  // the control's object name
  const char16_t* japanese;
  const char16_t* english;
  const char16_t* chinese;
};

struct TDesignCaptions {
  const TDesignCaption* rows;
  size_t count;
};

// On TFormLayer: menu heads, items and pop-up items.
TDesignCaptions LayerMenuCaptions();
// On TFormCustomLayer ("FormCustomLayer"): its title, labels and Cancel button.
TDesignCaptions CustomLayerCaptions();
// The caption of the component in the locale (0 Japanese, 1 English, 2 Chinese);
// empty when the table lacks it.
const char16_t* DesignCaption(TDesignCaptions table, const char* component, int locale);

}  // namespace sarn
