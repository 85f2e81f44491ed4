#pragma once
// The palettes and views to refresh after a change, as a bit set handed to
// TMainForm::FormUpdate. Bits without a name have no effect.

namespace sarn {

enum TFormUpdateFlag : int {
  fuLayerView = 0x1,
  fuObjectView = 0x2,
  fuBrushControl = 0x4,
  fuColorView = 0x8,
  fuNaviView = 0x10,
  fuNaviResize = 0x20,
  fuAlignControl = 0x40,
  fuObjectResize = 0x80,
  fuCanvasView = 0x100,
  fuCanvasResize = 0x200,
  fuBrushResize = 0x400,
  fuLayerResize = 0x800,
  fuColorSpoit = 0x1000,
  fuToolbarView = 0x10000,
  fuToolChange = 0x20000,
  fuControlView = 0x80000,
  fuLayerActiveTop = 0x100000,
  fuScrollBar = 0x200000,
  fuLayerPreview = 0x400000,
};

}  // namespace sarn
