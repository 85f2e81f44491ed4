#pragma once
// The dialog that sets up a project: page count, first page number, binding side,
// page numbers, page size in units at a resolution, paper template and the layer
// kind of new pages. It serves File > New Project and the project window's
// settings; the callers fill it, show it and read it back after OK.

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

#include "app/l10n/translate/registered_window.h"
#include "engine/util/unit_size_manager.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace sarn {

class CMangaProjectView;
class CQtUnitCombo;
class CQtUnitEdit;

class TFormNewProject : public QDialog {
  Q_OBJECT

 public:
  explicit TFormNewProject(QWidget* parent = nullptr);
  ~TFormNewProject() override;

  // Both units cm, template 0 at the resolution shown.
  void InitTemplate();
  // The unit manager takes the two texts as centimetres at the resolution shown.
  void UpdateUSM(const std::string& width, const std::string& height);
  void UpdateStatusCaption();

  // Shows a project's settings (not its page count nor first page number).
  void GetSetting(const CMangaProjectView* view);
  // Writes the settings into a project; the page count only when isNew is set.
  void SetSetting(bool isNew, CMangaProjectView* view);
  int PageDir() const;
  bool Nombre() const;
  std::u16string Str(int id) const;
  QString NStr(int id) const;

  // OK: refused, with a message, while the page count can be given and is not a
  // whole number of 1 to kProjectMaxPages.
  void BitBtnOkClick();
  // The page count the dialog would give a new project, or -1 when it gives none.
  int PageCount() const;

  // ---- handlers (public so that tests drive them as the user would)
  void ComboBoxTypeSelect(int index);
  void EditWidthKeyUp();
  void EditHeightKeyUp();
  void ComboBoxXSelect();
  void ComboBoxYSelect();
  void UpdateDpi();

  CUnitSizeManager unitSize;

  QGroupBox* GroupBoxProject = nullptr;
  QLabel* LabelPageNum = nullptr;
  QComboBox* ComboBoxPageNum = nullptr;
  QLabel* LabelPageBegin = nullptr;
  QComboBox* ComboBoxPageBegin = nullptr;
  QComboBox* ComboBoxFeed = nullptr;
  QCheckBox* CheckBoxNombre = nullptr;
  QGroupBox* GroupBoxPage = nullptr;
  QLabel* LabelWidth = nullptr;
  QLineEdit* EditWidth = nullptr;
  QComboBox* ComboBoxX = nullptr;
  QLabel* LabelHeight = nullptr;
  QLineEdit* EditHeight = nullptr;
  QComboBox* ComboBoxY = nullptr;
  QLabel* LabelType = nullptr;
  QComboBox* ComboBoxType = nullptr;
  QLabel* LabelReso = nullptr;
  QComboBox* ComboBoxDpi = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* LabelLayer = nullptr;
  QComboBox* ComboBoxLayer = nullptr;
  QStatusBar* StatusBar = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  // The resolution typed, or none when it does not read.
  std::optional<int> Dpi() const;

  std::unique_ptr<CQtUnitEdit> widthEdit_;
  std::unique_ptr<CQtUnitEdit> heightEdit_;
  std::unique_ptr<CQtUnitCombo> widthUnit_;
  std::unique_ptr<CQtUnitCombo> heightUnit_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
