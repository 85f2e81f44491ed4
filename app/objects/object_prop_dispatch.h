#pragma once
// The editors a double click opens from the object palette or the canvas: the
// object dialogs, made once with the palette, and the dialogs of the raster panels,
// which live above the palettes and are reached through hooks the main window
// installs at start-up.

#include <QDialog>

#include <functional>

namespace sarn {

class CMangaEngine;
class IPaletteHost;
class TFormObject3D;
class TFormObjectComic;
class TFormObjectImg;
class TFormObjectProperty;
class TFormObjectText;

struct TObjectPropHooks {
  // The Levels dialog on the active layer, with its histogram preset.
  std::function<void(int preset)> levels;
  // The binarisation dialog for the document: the shared dither, its line count and
  // its rebuild at the document's resolution.
  std::function<void(CMangaEngine* document)> binarize;
  // Shows an object dialog modally; true for OK. exec() when none is set; tests
  // answer for the user.
  std::function<bool(QDialog& dialog)> run;
};

TObjectPropHooks& ObjectPropHooks();
bool RunObjectDialog(QDialog& dialog);

// The object palette's dialogs; they go with the palette.
class CObjectDialogs {
 public:
  CObjectDialogs(IPaletteHost* host, QWidget* parent);
  TFormObjectImg* Img = nullptr;
  TFormObjectComic* Comic = nullptr;
  TFormObjectProperty* Property = nullptr;
  TFormObject3D* Object3D = nullptr;
  TFormObjectText* Text = nullptr;
};

}  // namespace sarn
