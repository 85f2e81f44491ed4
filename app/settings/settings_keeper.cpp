/*
 * Records the settings files that could not be read. Note copies each damaged or foreign file
 * aside once through KeepAside and stores the copy's path. MayWrite then refuses any such file
 * that has no copy, and Message turns the record into one start-up text.
 * SettingsSaveFailureMessage builds the separate text for files that could not be saved at close.
 */
#include "app/settings/settings_keeper.h"

#include "engine/util/keep_aside.h"

namespace sarn {

void CSettingsKeeper::Note(const std::u16string& path, TSettingsFileState state, const std::tm* now) {
  // Readable and absent files are not recorded, so they never affect MayWrite or Message.
  if (state != TSettingsFileState::Damaged && state != TSettingsFileState::Foreign) return;
  for (const TKept& k : kept) {
    if (k.path == path) return;  // kept once per run
  }
  TKept k;
  k.path = path;
  k.state = state;
  // The copy's path is stored as returned; MayWrite and Message treat an empty one as no copy.
  k.kept = KeepAside(path, state == TSettingsFileState::Foreign ? "foreign" : "damaged", now);
  kept.push_back(std::move(k));
}

bool CSettingsKeeper::MayWrite(const std::u16string& path) const {
  for (const TKept& k : kept) {
    if (k.path == path && k.kept.empty()) return false;
  }
  return true;
}

std::u16string CSettingsKeeper::Message() const {
  if (kept.empty()) return {};
  std::u16string copied;
  std::u16string left;
  for (const TKept& k : kept) {
    const std::u16string why =
        k.state == TSettingsFileState::Foreign ? u" (not a settings file of this program)" : u" (damaged)";
    // Uncopied files get their own paragraph, which says they are left untouched.
    if (k.kept.empty()) {
      left += u"\n" + k.path + why;
    } else {
      copied += u"\n" + k.path + why + u"\n    kept as " + k.kept;
    }
  }
  std::u16string text;
  if (!copied.empty()) {
    text += u"These settings files could not be read. Each was kept as it was under a new name, and the "
            u"program starts with default settings in its place:\n" +
            copied;
  }
  if (!left.empty()) {
    if (!text.empty()) text += u"\n\n";
    text += u"These settings files could not be read, nor copied aside. They will not be written over; the "
            u"program starts with default settings in their place:\n" +
            left;
  }
  return text;
}

std::u16string SettingsSaveFailureMessage(const std::vector<std::u16string>& paths) {
  if (paths.empty()) return {};
  std::u16string text = u"The settings could not be saved to:\n";
  for (const std::u16string& p : paths) text += u"\n" + p;
  text += u"\n\nThe changes of this session to them are lost.";
  return text;
}

}  // namespace sarn
