#pragma once
// What the project window asks of the main window, which lives above it: the
// active canvas, opening and creating documents in canvas windows, the canvas
// windows there are, the settings store and the placement limit. The shell
// implements it; tests give their own.

#include <string>
#include <vector>

namespace sarn {

class CConfigFile;
class CFontList;
class CMangaAlign;
class CMangaSystem;
class TMDIChild;

class IProjectHost {
 public:
  virtual ~IProjectHost() = default;
  // The active canvas window, or none.
  virtual TMDIChild* AC() = 0;
  // An open canvas window holds a document of this name.
  virtual bool AlreadyOpened(const std::u16string& path) = 0;
  // Opens a document into a new canvas window (which becomes the active one); the
  // host tells the user why when it fails.
  virtual bool OpenDocument(const std::u16string& path, bool addToRecent) = 0;
  // A new empty document in a new, active canvas window: a page of that many pixels,
  // resolution and first layer kind (0 1-bit, 1 8-bit, 2 32-bit, 3 vector) with the
  // comic page guide of paper preset 0-3 (-1 none). None when it could not be made.
  virtual TMDIChild* CreateDocument(int width, int height, int dpi, int layerKind, int comicTemplate) = 0;
  // Makes the canvas window the active one.
  virtual void Activate(TMDIChild* child) = 0;
  // Every canvas window, in the order of the main window's window list.
  virtual std::vector<TMDIChild*> Children() = 0;
  // The refresh dispatcher.
  virtual void FormUpdate(int flags) = 0;
  // The settings store of config.xml; none runs on defaults.
  virtual CConfigFile* Config() = 0;
  // y kept below the main window's menu bar.
  virtual int MaxTop(int y) const = 0;
  // The main window's top edge.
  virtual int MainTop() const = 0;
  // The user's template folder, ending in '/'.
  virtual std::u16string TemplateFolder() const = 0;
  // A long operation's progress window shows.
  virtual bool ProgressVisible() const = 0;
  // What the exports' private documents and the page numbers need of the application:
  // the installed fonts, the engine settings and the snap state (none: defaults).
  virtual CFontList* Fonts() { return nullptr; }
  virtual CMangaSystem* System() { return nullptr; }
  virtual CMangaAlign* Align() { return nullptr; }
};

}  // namespace sarn
