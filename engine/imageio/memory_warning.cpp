#include "engine/imageio/memory_warning.h"

#include <cstdint>
#include <string>

#include "engine/util/memory_shortage.h"
#include "engine/util/show_dialog.h"

namespace sarn {

void ShowMemoryWarning(int width, int height) {
  const int64_t mb = static_cast<int64_t>(width) * height * 4 / 1048576;
  const std::string digits = std::to_string(mb);
  ShowDialog(nullptr, u"Not enough memory\n\n" + std::u16string(digits.begin(), digits.end()) + u" MB",
             kDialogWarning, kDialogOk);
  NoteMemoryShortageShown();
}

}  // namespace sarn
