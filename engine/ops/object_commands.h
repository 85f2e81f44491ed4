#pragma once
// The object palette's commands on the active vector layer of a document: duplicate,
// delete, convert, stretch, select, place an image or a text, and import a layer
// file. Each that changes the document pushes its one undo record first; each
// answers false (and pushes nothing) when it does not apply.

#include <string>

#include "engine/raster/image32.h"
#include "engine/util/progress.h"

namespace sarn {

class CFontList;
class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaVector;

// The active layer when it is a vector layer, with the index undo records carry.
struct TObjectTarget {
  CMangaEngine* doc = nullptr;
  CMangaLayer* layer = nullptr;
  int layerIndex = -1;
};
bool ObjectTarget(CMangaEngine* doc, TObjectTarget* out);

// A copy of the current object right after it, made the only selection ("Vector (Copy)").
bool ObjectDuplicate(CMangaEngine* doc, CMangaUndo* undo);
// Removes the selected objects: one as "Vector (Delete)", more as "Vector (Deletes)".
bool ObjectDelete(CMangaEngine* doc, CMangaUndo* undo);

// Conversions of the single selected object ("Vector Convert"). A frame becomes a
// polygon with the same points; a polygon becomes a frame of frameWidth (the
// width new frames get), a frame rectangle a frame of its own width with its
// corners clockwise from the top-left; a frame whose four points form an
// axis-aligned rectangle becomes a frame rectangle.
bool ObjectConvertPolygon(CMangaEngine* doc, CMangaUndo* undo);
bool ObjectConvertFrame(CMangaEngine* doc, CMangaUndo* undo, double frameWidth);
bool ObjectConvertFrameRect(CMangaEngine* doc, CMangaUndo* undo);
// Whether the current object is a frame of four points forming an axis-aligned rectangle.
bool ObjectIsRectFrame(const CMangaVector* object);

// A stretch percentage as typed: a finite number above 0, else false.
bool ParseStretchPercent(const std::u16string& text, double* percent);
// Scales the selected objects by sx and sy percent ("Transform Vector"); fixed keeps
// each one's top-left, else positions scale from the canvas origin too.
bool ObjectStretch(CMangaEngine* doc, CMangaUndo* undo, double sx, double sy, bool fixed);

// Selection of the active vector layer (no record).
bool ObjectSelectAll(CMangaEngine* doc);
bool ObjectSelectInverse(CMangaEngine* doc);

// A new object at the add index of the active vector layer, recorded under label
// (the caller makes it what it is); null when the layer refuses it.
CMangaVector* ObjectAddRecorded(CMangaEngine* doc, CMangaUndo* undo, const char* label);

// An image object from the image at the add index ("Vector (Add)"), named name, at
// the document's resolution; null when the layer refuses it.
CMangaVector* ObjectAddImage(CMangaEngine* doc, CMangaUndo* undo, const CImage32& image,
                             const std::u16string& name);

// Replaces the active vector layer's objects with those of an .rvl file
// ("Vector (Import)"). The file is read and the new objects made aside first: when
// the file cannot be read or memory runs out on the way, the layer and the history
// are untouched and false comes back.
bool ObjectImportLayer(CMangaEngine* doc, CMangaUndo* undo, const std::u16string& path, const CFontList* fonts);

}  // namespace sarn
