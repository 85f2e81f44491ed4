#pragma once
// The image size dialog: the new pixel size (proportions from the document or the
// active layer) and, for a whole document, a new resolution.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/shell/canvas_reso_model.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace sarn {

class CMangaEngine;
class CQtUnitCombo;
class CQtUnitEdit;

class TFormCanvasReso : public QDialog {
  Q_OBJECT

 public:
  explicit TFormCanvasReso(QWidget* parent = nullptr);
  ~TFormCanvasReso() override;
  // Sizes of the document (aspectSource 0) or the active layer (1); the dpi edit
  // is enabled only for the document.
  void Fill(CMangaEngine* document, int width, int height, int aspectSource, bool dpiEnabled);
  void Initialize() {}
  int Dpi() const;

  CMangaEngine* engine = nullptr;
  CCanvasResoModel model;

  QLineEdit* EditWidth = nullptr;
  QLineEdit* EditHeight = nullptr;
  QComboBox* ComboBoxX = nullptr;
  QComboBox* ComboBoxY = nullptr;
  QCheckBox* CheckBoxAspect = nullptr;
  QLineEdit* EditDpi = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QStatusBar* StatusBar = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CQtUnitEdit> widthEdit_, heightEdit_;
  std::unique_ptr<CQtUnitCombo> widthUnit_, heightUnit_;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
