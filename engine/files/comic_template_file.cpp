/*
 * Moves a comic page template between its struct and the attributes of one XML element. Reading
 * uses the shared value readers and writing uses the matching setters, field for field in the same
 * order.
 */
#include "engine/files/comic_template_file.h"

#include "engine/files/xml_values.h"
#include "engine/util/xml_util.h"

namespace sarn {

bool GetComicTemplateInfo(const tinyxml2::XMLElement* element, TComicTemplate* comic) {
  // A null template fails before the element is read.
  if (!comic) return false;
  if (!ReadDoubleValue(element, "innerWidth", 0.0, &comic->innerWidth)) return false;
  if (!ReadDoubleValue(element, "innerHeight", 0.0, &comic->innerHeight)) return false;
  if (!ReadDoubleValue(element, "outerWidth", 0.0, &comic->outerWidth)) return false;
  if (!ReadDoubleValue(element, "outerHeight", 0.0, &comic->outerHeight)) return false;
  if (!ReadDoubleValue(element, "cutSize", 0.0, &comic->cutSize)) return false;
  // open cannot fail: any other text, an absent attribute included, gives false, so it never stops
  // the read.
  comic->open = Attribute(element, "open") == "true";
  return ReadDoubleValue(element, "openOffset", 0.0, &comic->openOffset);
}

void SetComicTemplateInfo(tinyxml2::XMLElement* element, const TComicTemplate& comic) {
  SetDoubleValue(element, "innerWidth", comic.innerWidth);
  SetDoubleValue(element, "innerHeight", comic.innerHeight);
  SetDoubleValue(element, "outerWidth", comic.outerWidth);
  SetDoubleValue(element, "outerHeight", comic.outerHeight);
  SetDoubleValue(element, "cutSize", comic.cutSize);
  SetBoolValue(element, "open", comic.open);
  SetDoubleValue(element, "openOffset", comic.openOffset);
}

}  // namespace sarn
