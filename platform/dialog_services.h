#pragma once
// The standard dialogs of the windowing system: the message box, the colour picker
// and the folder browser. The engine speaks to the user only through these. The
// flags and answers are the classic Windows numbers, so the engine keeps one
// mapping from its own dialog types to them. The default implementation is
// headless: it shows nothing and answers as a box that could not be shown; the
// application installs the Qt implementation at start-up, tests a fake.

#include <cstdint>
#include <string>

#include "platform/view_surface.h"

namespace sarn {

// Message-box buttons (the low four bits of the style).
inline constexpr uint32_t kMbOk = 0x0;
inline constexpr uint32_t kMbOkCancel = 0x1;
inline constexpr uint32_t kMbYesNoCancel = 0x3;
inline constexpr uint32_t kMbYesNo = 0x4;
inline constexpr uint32_t kMbRetryCancel = 0x5;
inline constexpr uint32_t kMbButtonMask = 0xF;
// Message-box icons.
inline constexpr uint32_t kMbIconQuestion = 0x20;
inline constexpr uint32_t kMbIconWarning = 0x30;
inline constexpr uint32_t kMbIconInformation = 0x40;
inline constexpr uint32_t kMbIconMask = 0xF0;

// Message-box answers; 0 means the box could not be shown.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Colour-picker flags.
inline constexpr uint32_t kCcRgbInit = 0x1;     // start from the given colour
inline constexpr uint32_t kCcFullOpen = 0x2;    // custom-colour part shown at once
inline constexpr uint32_t kCcAnyColor = 0x100;  // any colour, not only solid ones

inline constexpr int kCustomColorCount = 16;

class IDialogServices {
 public:
  virtual ~IDialogServices() = default;
  // A modal box over owner (may be null); style = one button set | one icon.
  // Returns the kId... of the pressed button (closing the box counts as Cancel
  // where there is one), 0 when the box cannot be shown.
  virtual int MessageBox(ViewWindow owner, const std::u16string& caption, const std::u16string& text,
                         uint32_t style) = 0;
  // A modal colour picker. Colours are 0x00BBGGRR (red in the low byte). custom
  // holds kCustomColorCount colours, offered to the user and updated in place.
  // True and *colour replaced when the user accepts; false and nothing changed of
  // *colour otherwise.
  virtual bool ChooseColor(ViewWindow owner, uint32_t flags, uint32_t* colour, uint32_t* custom) = 0;
  // A modal browser of file-system folders. True and *path set to the chosen
  // folder (no trailing separator needed) when the user accepts; false otherwise.
  virtual bool BrowseFolder(ViewWindow owner, const std::u16string& title, std::u16string* path) = 0;
};

// The installed services (the headless default until SetDialogServices is called).
IDialogServices& DialogServices();

// Installs services (nullptr restores the headless default). The caller keeps
// ownership and must keep them alive until they are replaced.
void SetDialogServices(IDialogServices* services);

}  // namespace sarn
