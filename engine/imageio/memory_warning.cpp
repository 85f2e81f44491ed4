#include "engine/imageio/memory_warning.h"

#include <cstdint>
#include <string>

#include "engine/util/memory_shortage.h"
#include "engine/util/show_dialog.h"

namespace sarn {

void ShowMemoryWarning(int width, int height) {
  const int64_t mb = static_cast<int64_t>(width) * height * 4 / 1048576;
  // Memory is short here by definition: a text that cannot be made gives way to the
  // one kept from start-up, and the warning never throws into the reader.
  const bool shown = ShortageSafe([&] {
    const std::string digits = std::to_string(mb);
    const std::u16string text = u"Not enough memory\n\n" + std::u16string(digits.begin(), digits.end()) + u" MB";
    ShowDialog(nullptr, text, kDialogWarning, kDialogOk);
    return true;
  });
  if (!shown) {
    ShortageSafe([] {
      ShowDialog(nullptr, KeptNotEnoughMemoryText(), kDialogWarning, kDialogOk);
      return true;
    });
  }
  NoteMemoryShortageShown();
}

}  // namespace sarn
