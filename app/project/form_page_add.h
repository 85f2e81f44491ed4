#pragma once
// The dialog that makes the document of a page that has none yet: a new empty
// document (the project's page settings or its own), a copy of a template from the
// user's template folder, or a document already in the project folder. It only
// collects the choice and checks the file name; the project window acts on it.

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

#include "app/l10n/translate/registered_window.h"
#include "engine/raster/image32.h"
#include "engine/util/unit_size_manager.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace sarn {

class CMangaProjectView;
class CQtUnitCombo;
class CQtUnitEdit;
class TPaintBox;

class TFormPageAdd : public QDialog {
  Q_OBJECT

 public:
  // templateFolder ends in '/'.
  explicit TFormPageAdd(QWidget* parent = nullptr, std::u16string templateFolder = {});
  ~TFormPageAdd() override;

  // Refills the file list from the .vyp documents directly in folder and the
  // template list from the template folder.
  void UpdateList(const std::u16string& folder);
  // Shows a project's page settings.
  void GetSetting(const CMangaProjectView* view);
  // The controls' states, the OK button and the status text.
  void UpdateControl();
  // Draws the preview of the active list tab.
  void UpdateView();
  // Every showing starts with nothing chosen and the project's settings.
  void FormActivate();
  // The size presets' centimetre sizes (0-3); other indexes leave both texts.
  static void GetTemplateSize(std::string* width, std::string* height, int index);
  void UpdateUSM(const std::string& width, const std::string& height);
  void SetTemplateFolder(const std::u16string& folder) { templateFolder_ = folder; }

  // What the project window reads after OK.
  bool NewTabActive() const;
  bool TemplateTabActive() const;
  bool FileTabActive() const;
  // The selected entry of the list, empty when none is selected.
  std::u16string SelectedTemplate() const;
  std::u16string SelectedFile() const;
  // The file name typed, without ".vyp".
  std::u16string FileName() const;

  // ---- handlers (public so that tests drive them as the user would)
  void ListBoxClick();
  void ListBoxTemplateClick();
  void CheckBoxProjectClick();
  void PageControlChange();
  void ComboBoxTypeSelect(int index);
  void EditWidthKeyUp();
  void EditHeightKeyUp();
  void ComboBoxXSelect();
  void ComboBoxYSelect();
  void UpdateDpi();

  CUnitSizeManager unitSize;
  // The project's folder, ending in '/'; set by the project window.
  std::u16string projectFolder;
  // The open project, whose settings a tick of CheckBoxProject brings back.
  const CMangaProjectView* project = nullptr;
  CImage32 preview;
  CImage32 fileThumb;
  bool fileThumbValid = false;
  CImage32 templateThumb;
  bool templateThumbValid = false;

  QTabWidget* PageControl = nullptr;
  QWidget* TabSheetNew = nullptr;
  QCheckBox* CheckBoxProject = nullptr;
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
  QLabel* LabelDpi = nullptr;
  QLabel* LabelLayer = nullptr;
  QComboBox* ComboBoxLayer = nullptr;
  QWidget* TabSheetTemplate = nullptr;
  QLabel* LabelTemplate = nullptr;
  QListWidget* ListBoxTemplate = nullptr;
  TPaintBox* PaintBoxTemplate = nullptr;
  QWidget* TabSheetFile = nullptr;
  QLabel* LabelVyp = nullptr;
  QListWidget* ListBox = nullptr;
  TPaintBox* PaintBox = nullptr;
  QLabel* LabelFilename = nullptr;
  QLineEdit* EditFilename = nullptr;
  QLabel* LabelExt = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QStatusBar* StatusBar = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  std::optional<int> Dpi() const;
  // Reads a document's stored thumbnail fitted into the preview; false when it
  // cannot be read.
  bool LoadThumb(const std::u16string& path, CImage32* thumb) const;

  std::u16string templateFolder_;
  std::unique_ptr<CQtUnitEdit> widthEdit_;
  std::unique_ptr<CQtUnitEdit> heightEdit_;
  std::unique_ptr<CQtUnitCombo> widthUnit_;
  std::unique_ptr<CQtUnitCombo> heightUnit_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
