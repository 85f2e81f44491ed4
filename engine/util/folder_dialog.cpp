/*
 * Shows the platform's folder browser under a fixed title and returns the chosen folder ending in
 * a separator.
 */
#include "engine/util/folder_dialog.h"

#include "engine/util/path_util.h"
#include "platform/dialog_services.h"

namespace sarn {

const std::u16string& CFolderDialog::Title() {
  static const std::u16string title = u"フォルダを選択してください";
  return title;
}

std::u16string CFolderDialog::GetPath(ViewWindow owner) {
  std::u16string path;
  // An empty choice counts as a cancel.
  if (!DialogServices().BrowseFolder(owner, Title(), &path) || path.empty()) return std::u16string();
  return AddFolderDelimiter(path);
}

}  // namespace sarn
