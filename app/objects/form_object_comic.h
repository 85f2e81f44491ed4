#pragma once
// The property dialog of the comic page guide: the inner and finished frame sizes,
// the bleed and the two-page spread with its offset, filled from one of four
// presets or typed. It also serves the command that adds a guide.

#include <QDialog>

#include <string>

#include "app/l10n/translate/registered_window.h"
#include "app/objects/object_style_values.h"
#include "engine/vector/manga_vector.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace sarn {

class TUpDown;

class TFormObjectComic : public QDialog {
  Q_OBJECT

 public:
  explicit TFormObjectComic(QWidget* parent = nullptr);
  ~TFormObjectComic() override;

  void GetStyle(const CMangaVector* object);
  void SetStyle(TMangaVectorProp& prop) const;
  // The spread offset follows CheckBoxOpen.
  void UpdateControl();
  // Writes preset i into the controls, its name into EditName.
  void SelectPreset(int i);
  // The controls as values, and back.
  TComicEdits Edits() const;
  void SetEdits(const TComicEdits& edits);

  static std::u16string Str(int id);
  static QString NStr(int id);

  QLineEdit* EditName = nullptr;
  QComboBox* ComboBoxTemplate = nullptr;
  QLineEdit* EditInnerWidth = nullptr;
  QLineEdit* EditInnerHeight = nullptr;
  QLineEdit* EditOuterWidth = nullptr;
  QLineEdit* EditOuterHeight = nullptr;
  QLineEdit* EditCut = nullptr;
  TUpDown* UpDownCut = nullptr;
  QCheckBox* CheckBoxOpen = nullptr;
  QLabel* LabelOpenOffset = nullptr;
  QLineEdit* EditOpen = nullptr;
  TUpDown* UpDownOpen = nullptr;
  QLabel* LabelOpenMm = nullptr;
  QStatusBar* StatusBar = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  TMangaVectorProp Prop;

 private:
  CRegisteredWindow registered_{"FormObjectComic", this};
};

}  // namespace sarn
