#pragma once
// The typography and lines of a text block as the attributes and `Line` children of
// an element: the `S` element of a text object and the `Layer` element of a text
// layer alike.

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace sarn {

class CFontList;
class CTextBalloon;

// Sets "type" to "text", then font, unit, cs, lm, cm, the styles, align, the edge
// (only when it has a width) and rotRad, and appends one `Line` a line.
void SetTextProperty(tinyxml2::XMLElement* element, const CTextBalloon& balloon);

// Fills the balloon from the element. Never fails: a word it does not know leaves
// that setting alone, and the numbers read up to the first one that is not a number
// (cs, cm, lm, edgePixel, rotRad in that order). The font's character set comes
// from fonts (0 when the font is not installed or there is no list). Lines are
// appended after any the balloon holds.
void GetTextProperty(const tinyxml2::XMLElement* element, CTextBalloon* balloon, const CFontList* fonts);

}  // namespace sarn
