#pragma once
// The object palette: the object list of the active vector layer, or the
// information panels of the active raster layer, with the Object and Select menus,
// the halftone line menu of 1-bit layers and the vector clipboard of the Edit menu.

#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/palettes/engine_list_area.h"
#include "app/palettes/palette_form.h"
#include "app/objects/recent_fonts.h"
#include "engine/ops/vector_clipboard.h"
#include "engine/palettes/manga_view_object.h"
#include "engine/util/clipboard.h"
#include "engine/util/scroll_bar_fit.h"

class QAction;
class QMenu;
class QMenuBar;
class QScrollBar;

namespace sarn {

class CMangaLayer;
class CMangaView;
class CObjectDialogs;
class CObjectCommands;
class CPaletteLinks;
class TMDIChild;

class TFormObject : public TPaletteForm {
  Q_OBJECT

 public:
  // links reaches the other palettes (may be null).
  TFormObject(IPaletteHost* host, QWidget* mainWindow, CPaletteLinks* links);
  ~TFormObject() override;

  QMenuBar* MainMenu = nullptr;
  QMenu* ObjectItem = nullptr;
  QMenu* SelectItem = nullptr;
  QMenu* PopupMenu = nullptr;
  std::array<QAction*, 8> lineItems{};  // L80Item .. L10Item
  QScrollBar* ScrollBarY = nullptr;
  TEngineListArea* ListArea = nullptr;

  std::unique_ptr<CMangaViewObject> objectList;
  std::array<CImage32, CMangaViewObject::kIcons> typeIcons;
  TScrollBarState barState;
  bool cursorInside = false;
  // The halftone line menu pops up at the pointer; tests look at it instead.
  bool popupMenus = true;

  void InitWindowPos() override;
  void FormResize();
  void UpdateView();
  void UpdateControl();
  // The refresh after an edit of a vector layer: its navigator image, the canvas,
  // the navigator, the layer palette and this list.
  void Refresh(TMDIChild* canvas, CMangaLayer* layer);
  void CheckCursorInside();
  void AutoScroll();
  // The same for a pointer at y of the list's coordinates.
  void AutoScrollAt(int y);
  void SetHalftoneLine(int lines);
  void UpdateRecentFont(const std::u16string& face);
  // The list the recent faces live in (the host's, else the palette's own).
  TRecentFonts& RecentFonts();
  // The Object and Select menus' commands (a child of this window).
  CObjectCommands* Commands = nullptr;
  // The text tool's new text at image (x, y); the Delete command (also Edit > Clear).
  void AddText(int x, int y);
  void ObjectDeleteItemClick();
  CPaletteLinks* Links() const { return links_; }

  // Pointer on the list, in list coordinates; buttons as TButtonType.
  void FormMouseDown(int x, int y, int button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y, int button, QPoint global);
  void FormDblClick();

  // The vector clipboard of the Edit menu.
  void SetClipboardCopy() { SetClipboard(kClipKindVector); }
  void SetClipboardCut() { SetClipboard(kClipKindVector2); }
  void SetClipboard(int kind);
  bool ClipboardIsVector() const;
  void ChangeCutState();
  void PasteClipboard();
  void ClearVectorClipboard();
  // Every open canvas as the clipboard names it.
  std::vector<TVectorCanvas> ClipCanvases() const;

  // The editor of object index of the active vector layer, or of the raster panel
  // under the pointer (object_prop_dispatch.cpp).
  void PopupProp(int index);
  // The object dialogs, made on first use and kept with the palette.
  CObjectDialogs& Dialogs();
  std::unique_ptr<CObjectDialogs> dialogs;

 protected:
  void AfterKey() override { UpdateView(); }
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void MakeMenus();
  void LoadIcons();
  TMDIChild* AC() const;
  CMangaView* ActView() const;
  TVectorCanvas ClipCanvas(TMDIChild* child) const;
  void StoreScrollPos();

  CPaletteLinks* links_;
  TRecentFonts ownFonts_;
};

}  // namespace sarn
