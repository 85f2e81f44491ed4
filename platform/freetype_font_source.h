#pragma once
// Fonts through FreeType, found through fontconfig; a character a face lacks comes
// from the face fontconfig ranks first among those that have it; vertical faces take
// their full-width characters' vertical forms from HarfBuzz.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/font_source.h"

namespace sarn {

class CFreeTypeFontSource final : public IFontSource {
 public:
  CFreeTypeFontSource();
  ~CFreeTypeFontSource() override;
  CFreeTypeFontSource(const CFreeTypeFontSource&) = delete;
  CFreeTypeFontSource& operator=(const CFreeTypeFontSource&) = delete;

  std::vector<std::u16string> Faces() override;
  std::unique_ptr<IFont> Open(const TFontSpec& spec) override;

  // The file (and face index within it) fontconfig picks for a face name; an empty name
  // picks a face that covers Japanese. False when fontconfig finds nothing.
  static bool Resolve(const std::u16string& face, bool bold, bool italic, std::string* file, int* index,
                      bool* synthBold, bool* synthItalic);

  // The library, the opened faces and what each face borrows; shared with the fonts
  // opened from it, which may outlive the source.
  struct TImpl;

 private:
  std::shared_ptr<TImpl> impl_;
};

}  // namespace sarn
