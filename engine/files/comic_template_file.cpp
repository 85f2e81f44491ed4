#include "engine/files/comic_template_file.h"

#include "engine/files/value_text.h"
#include "engine/util/xml_util.h"

namespace sarn {
namespace {

bool ReadLength(const tinyxml2::XMLElement* element, const char* name, double* value) {
  const std::string text = Attribute(element, name);
  if (text.empty()) {
    *value = 0.0;
    return true;
  }
  return StringToDouble(text, value);
}

}  // namespace

bool GetComicTemplateInfo(const tinyxml2::XMLElement* element, TComicTemplate* comic) {
  if (!comic) return false;
  if (!ReadLength(element, "innerWidth", &comic->innerWidth)) return false;
  if (!ReadLength(element, "innerHeight", &comic->innerHeight)) return false;
  if (!ReadLength(element, "outerWidth", &comic->outerWidth)) return false;
  if (!ReadLength(element, "outerHeight", &comic->outerHeight)) return false;
  if (!ReadLength(element, "cutSize", &comic->cutSize)) return false;
  comic->open = Attribute(element, "open") == "true";
  return ReadLength(element, "openOffset", &comic->openOffset);
}

}  // namespace sarn
