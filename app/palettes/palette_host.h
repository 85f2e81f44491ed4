#pragma once
// What the palette windows ask of the main window, which lives above them: the
// active canvas, the refresh dispatcher, the shared key handlers, the settings store,
// the placement limits and the question that ends a pending transform. The shell
// implements it; tests give their own.

#include <QRect>

#include <array>
#include <string>
#include <vector>

namespace sarn {

class CConfigFile;
class ILayerDialogs;
class CFontList;
class CMangaSystem;
class TMDIChild;

class IPaletteHost {
 public:
  virtual ~IPaletteHost() = default;
  // The active canvas window, or none.
  virtual TMDIChild* AC() = 0;
  virtual void FormUpdate(int flags) = 0;
  virtual void RefreshAll() = 0;
  // False when the user cancels ending a pending free transform.
  virtual bool EndTransforming() = 0;
  virtual void OnWheneverKeydown(int virtualKey) = 0;
  virtual void OnWheneverKeyup(int virtualKey) = 0;
  // The settings store of config.xml; none runs on defaults.
  virtual CConfigFile* Config() = 0;
  virtual CMangaSystem& MangaSystem() = 0;
  // The main window's outer rectangle and the height of its status bar.
  virtual QRect MainRect() const = 0;
  virtual int MainStatusBarHeight() const = 0;
  // y kept below the main window's menu bar.
  virtual int MaxTop(int y) const = 0;
  // The installed fonts, for documents that carry text; none is allowed.
  virtual CFontList* Fonts() { return nullptr; }
  // The main window's layer-preview option.
  virtual bool LayerPreviewEnabled() const { return false; }
  // The per-user settings folder, ending in '/'; empty keeps no files.
  virtual std::u16string SettingsFolder() const { return {}; }
  // The name the user gave swatch slot 0..5 (label.xml); empty for the slot's own.
  virtual std::u16string PaletteLabel(int /*slot*/) const { return {}; }
  // The preference that the navigator always averages its preview ("NaviHQ").
  virtual bool NaviHQ() const { return true; }
  // The main window's view orientation command: 0 mirror, 2 no rotation or mirror.
  virtual void SetView(int /*kind*/) {}
  // Every open canvas window (the active one at least).
  virtual std::vector<TMDIChild*> Canvases() {
    TMDIChild* c = AC();
    return c ? std::vector<TMDIChild*>{c} : std::vector<TMDIChild*>{};
  }
  // The layer name preset number 1..14 that the property dialog offers; none
  // configured gives "Undefined " and the number.
  virtual std::u16string LayerNamePreset(int number) const {
    const std::string n = std::to_string(number);
    return u"Undefined " + std::u16string(n.begin(), n.end());
  }
  // The ten most recent font faces, the most recent first; none keeps no list.
  virtual std::array<std::u16string, 10>* RecentFonts() { return nullptr; }
  // The document dialogs the layer palette's commands borrow; none: those commands
  // do nothing.
  virtual ILayerDialogs* LayerDialogs() { return nullptr; }
};

}  // namespace sarn
