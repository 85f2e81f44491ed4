#pragma once
// The refresh bits that input entry points, the undo driver and document operations
// return; the main window's dispatcher refreshes one palette or view per bit. Bits
// 0x2000, 0x4000, 0x8000 and 0x40000 carry no meaning and are ignored.

#include <cstdint>

namespace sarn {

using TFormUpdateFlag = int32_t;

constexpr TFormUpdateFlag fuLayerView = 0x1;            // layer palette view and controls
constexpr TFormUpdateFlag fuObjectView = 0x2;           // object palette view
constexpr TFormUpdateFlag fuBrushControl = 0x4;         // brush size shown at the current zoom
constexpr TFormUpdateFlag fuColorView = 0x8;            // colour palette view
constexpr TFormUpdateFlag fuNaviView = 0x10;            // navigator view
constexpr TFormUpdateFlag fuNaviResize = 0x20;          // navigator layout
constexpr TFormUpdateFlag fuAlignControl = 0x40;        // ruler palette controls
constexpr TFormUpdateFlag fuObjectResize = 0x80;        // object palette layout
constexpr TFormUpdateFlag fuCanvasView = 0x100;         // active canvas view
constexpr TFormUpdateFlag fuCanvasResize = 0x200;       // active canvas layout
constexpr TFormUpdateFlag fuBrushResize = 0x400;        // brush palette layout and view
constexpr TFormUpdateFlag fuLayerResize = 0x800;        // layer palette layout
constexpr TFormUpdateFlag fuColorSpoit = 0x1000;        // colour palette shows a picked colour
constexpr TFormUpdateFlag fuToolbarView = 0x10000;      // tool palette and tool options views
constexpr TFormUpdateFlag fuToolChange = 0x20000;       // tool palette selects the current tool
constexpr TFormUpdateFlag fuControlView = 0x80000;      // tool options view
constexpr TFormUpdateFlag fuLayerActiveTop = 0x100000;  // scroll the active layer into view
constexpr TFormUpdateFlag fuScrollBar = 0x200000;       // canvas scroll bars
constexpr TFormUpdateFlag fuLayerPreview = 0x400000;    // layer preview of the palette's pointer

}  // namespace sarn
