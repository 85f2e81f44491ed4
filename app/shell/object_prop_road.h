#pragma once
// The main window's dialogs that the object palette opens from a raster layer's
// panels, handed to it as hooks at start-up.

#include <QDialog>

#include <functional>

namespace sarn {

class CMangaEngine;
class TFormDither;

// The binarisation dialog for the document's shared dither: loaded with its style and
// line count; on OK a line count that is a number is taken at the document's
// resolution (any other text keeps the old one) and the dither is rebuilt. True for
// OK.
bool ObjectBinarize(TFormDither* form, CMangaEngine* document, const std::function<bool(QDialog&)>& run);

// Gives the object palette its hooks to the main window's dialogs.
void InstallObjectPropRoad();

}  // namespace sarn
