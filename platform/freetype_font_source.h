#pragma once
// Fonts through FreeType, found through fontconfig; vertical faces take their
// full-width characters' vertical forms from HarfBuzz.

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
  // picks a face that covers Japanese. Empty when fontconfig finds nothing.
  static bool Resolve(const std::u16string& face, bool bold, bool italic, std::string* file, int* index,
                      bool* synthBold, bool* synthItalic);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace sarn
