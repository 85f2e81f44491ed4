#pragma once
// A stand-in for the system dialogs: records what the engine asked for and answers
// as the test tells it. Installed for its lifetime.

#include <cstdint>
#include <string>

#include "platform/dialog_services.h"

namespace sarn {

// Records what the engine asked for and answers as told.
class CFakeDialogs final : public IDialogServices {
 public:
  int answer = 0;
  std::u16string caption, text;
  uint32_t style = 0xFFFFFFFF;
  ViewWindow owner = nullptr;

  bool colorAccept = false;
  uint32_t colorChoice = 0;
  uint32_t colorFlags = 0, colorStart = 0;
  uint32_t customSeen[kCustomColorCount] = {};

  bool folderAccept = false;
  std::u16string folder, folderTitle;

  CFakeDialogs() { SetDialogServices(this); }
  ~CFakeDialogs() override { SetDialogServices(nullptr); }

  int MessageBox(ViewWindow o, const std::u16string& c, const std::u16string& t, uint32_t s) override {
    owner = o;
    caption = c;
    text = t;
    style = s;
    return answer;
  }
  bool ChooseColor(ViewWindow, uint32_t flags, uint32_t* colour, uint32_t* custom) override {
    colorFlags = flags;
    colorStart = *colour;
    for (int i = 0; i < kCustomColorCount; ++i) customSeen[i] = custom[i];
    custom[3] = 0x00123456;  // the user defines a custom colour
    if (!colorAccept) return false;
    *colour = colorChoice;
    return true;
  }
  bool BrowseFolder(ViewWindow, const std::u16string& title, std::u16string* path) override {
    folderTitle = title;
    if (!folderAccept) return false;
    *path = folder;
    return true;
  }
};

}  // namespace sarn
