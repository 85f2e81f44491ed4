#pragma once
// The swatch palette: six swatch lists (slots) kept as files in the settings
// folder's "palette" folder, one shown at a time. A left click makes a swatch the
// foreground colour, a right click the background colour; "+" adds the foreground,
// "-" deletes the selected swatch, a double click edits one, and swatches are
// dragged to new places unless the palette is locked.

#include <QPoint>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/palettes/palette_form.h"
#include "engine/palettes/manga_palette_view.h"

class QComboBox;
class QDialog;
class QLabel;
class QScrollBar;
class QToolButton;
class QWidget;

namespace sarn {

class CMangaControl;
class CPaletteLinks;
class CRegisteredWindow;
class TEngineListArea;
class TFormColor;

class TFormPalette : public TPaletteForm {
  Q_OBJECT

 public:
  static constexpr int kSlotCount = 6;
  static constexpr int kPanelHeight = 25;

  TFormPalette(IPaletteHost* host, QWidget* mainWindow, CMangaControl* control, TFormColor* color);
  ~TFormPalette() override;

  int lastButton = kButtonLeft;
  std::array<std::vector<CMangaPalette>, kSlotCount> palettes;
  CMangaPaletteView view;
  CImage32 colorImage;
  bool cursorInside = false;
  TScrollBarState barState;

  QWidget* Panel = nullptr;
  QToolButton* SpeedButtonAdd = nullptr;
  QToolButton* SpeedButtonDelete = nullptr;
  QWidget* PaintBox = nullptr;
  QLabel* LabelName = nullptr;
  QComboBox* ComboBox = nullptr;
  QScrollBar* ScrollBar = nullptr;
  TEngineListArea* ListArea = nullptr;

  // The other palettes; the tool options window shows the background colour too.
  // May be null.
  CPaletteLinks* links = nullptr;

  // Shows the swatch dialog modally; true for OK. Tests answer it themselves.
  std::function<bool(QDialog* dialog)> runDialog;

  static const char16_t* SlotName(int slot);
  std::u16string PaletteFolder() const;
  std::u16string PalettePath(int slot) const;
  // Reads the six files again; a slot without a readable file is empty.
  void LoadPalette();
  // Writes every slot (an empty one deletes its file); false when a file could not
  // be written or deleted, named in *failed.
  bool SavePalettes(std::u16string* failed);

  void InitWindowPos() override;
  void SaveConfig() override;
  void CheckCursorInside();
  void UpdateCombo();
  void UpdateView();
  void UpdateControl();
  void FormResize();
  int Slot() const;
  void ComboBoxSelect(int index);

  void ViewMouseDown(int x, int y, int button);
  void ViewMouseMove(int x, int y);
  void ViewMouseUp(int x, int y, int button);
  void FormDblClick();
  void SpeedButtonAddClick();
  void SpeedButtonDeleteClick();
  void FormUpdate(const CPaletteUpdate& u);
  void SetActive(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<CMangaPalette>& Shown() { return palettes[static_cast<size_t>(Slot())]; }
  bool RunProp(QDialog* dialog);
  CMangaControl* control_;
  TFormColor* color_;
  // Slots whose file is there but gave no swatch: kept on disk unless edited.
  std::array<bool, kSlotCount> unreadable_{};
  CRegisteredWindow* registered_ = nullptr;
};

}  // namespace sarn
