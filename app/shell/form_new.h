#pragma once
// The new-canvas dialog behind File > New: a size page (size in units, paper
// presets, resolution, first layer kind, background, recent styles, a preview with
// a one-centimetre grid) and a template page (the .vyp documents of the template
// folder with their stored thumbnails). It creates nothing itself: File > New
// reads it after OK. Its computing lives in CNewCanvasModel.

#include <QDialog>

#include <memory>
#include <string>

#include "app/l10n/translate/registered_window.h"
#include "app/shell/manga_styles.h"
#include "app/shell/new_canvas_model.h"
#include "engine/raster/image32.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace sarn {

class CConfigFile;
class CQtUnitCombo;
class CQtUnitEdit;

class TFormNew : public QDialog {
  Q_OBJECT

 public:
  // settingsFolder ends in '/' (empty: no style.xml); templateFolder likewise.
  TFormNew(CConfigFile* config, const std::u16string& settingsFolder, const std::u16string& templateFolder,
           QWidget* parent = nullptr);
  ~TFormNew() override;

  // Refills the recent-styles list from the presets.
  void UpdateStyle();
  // Writes section "NewWindow" and then style.xml.
  void SaveConfig();
  // The selected template's full path; empty when none is selected or it is gone.
  std::u16string TemplateFilename() const;
  bool TemplateSelected() const;
  bool SizePageActive() const;
  // Rebuilds the template list from the template folder (no selection after).
  void UpdateTemplateList();
  // The OK-button rule and the status line.
  void UpdateControl();
  void UpdateStatusCaption();
  // Before File > New shows the dialog: styles refilled, no paper, delete disabled.
  void Prepare();

  // ---- handlers (public so that tests drive them as the user would)
  void ComboBoxTypeSelect(int index);
  void EditWidthKeyUp();
  void EditHeightKeyUp();
  void UpdateDpi();
  void ListBoxStyleClick();
  void DeleteStyle();
  void ListBoxTemplateClick();

  CNewCanvasModel model;
  CMangaStyles styles;
  CImage32 templateThumb;
  int templateWidth = 1;
  int templateHeight = 1;

  QTabWidget* PageControl = nullptr;
  QWidget* TabSheetSize = nullptr;
  QWidget* TabSheetTemplate = nullptr;
  QLineEdit* EditWidth = nullptr;
  QLineEdit* EditHeight = nullptr;
  QComboBox* ComboBoxX = nullptr;
  QComboBox* ComboBoxY = nullptr;
  QComboBox* ComboBoxType = nullptr;
  QComboBox* ComboBoxDpi = nullptr;
  QComboBox* ComboBoxLayer = nullptr;
  QComboBox* ComboBoxAlpha = nullptr;
  QWidget* PaintBoxColor = nullptr;
  QWidget* PaintBoxPreview = nullptr;
  QWidget* PaintBoxPreview2 = nullptr;
  QListWidget* ListBoxStyle = nullptr;
  QPushButton* ButtonDelete = nullptr;
  QListWidget* ListBoxTemplate = nullptr;
  QPushButton* ButtonTemplate = nullptr;
  QStatusBar* StatusBar = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void PaintPreview(QWidget* box);
  void PaintSwatch(QWidget* box);
  void PickColour();
  void PageChanged();

  CConfigFile* config_ = nullptr;
  std::u16string settingsFolder_;
  std::u16string templateFolder_;
  std::unique_ptr<CQtUnitEdit> widthEdit_;
  std::unique_ptr<CQtUnitEdit> heightEdit_;
  std::unique_ptr<CQtUnitCombo> widthUnit_;
  std::unique_ptr<CQtUnitCombo> heightUnit_;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
