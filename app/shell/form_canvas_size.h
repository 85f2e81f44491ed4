#pragma once
// The canvas size dialog: the new size in a unit, the anchor picked on a 3 x 3 grid
// and a preview of the document with the new canvas outlined.

#include <QDialog>
#include <QImage>

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/shell/canvas_size_model.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace sarn {

class CMangaEngine;
class CQtUnitCombo;
class CQtUnitEdit;

class TFormCanvasSize : public QDialog {
  Q_OBJECT

 public:
  explicit TFormCanvasSize(QWidget* parent = nullptr);
  ~TFormCanvasSize() override;
  // Fits the document into the preview and takes its thumbnail.
  void Initialize();
  // Fills the size fields from the document (pixels) and initialises.
  void Fill(CMangaEngine* document);
  void UpdateView();

  CMangaEngine* engine = nullptr;
  CCanvasSizeModel model;
  QImage thumbView;
  QImage anchorView;
  QImage previewView;

  QLineEdit* EditWidth = nullptr;
  QLineEdit* EditHeight = nullptr;
  QComboBox* ComboBoxX = nullptr;
  QComboBox* ComboBoxY = nullptr;
  QCheckBox* CheckBoxAspect = nullptr;
  QWidget* PaintBox = nullptr;
  QWidget* PaintBox2 = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QStatusBar* StatusBar = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CQtUnitEdit> widthEdit_, heightEdit_;
  std::unique_ptr<CQtUnitCombo> widthUnit_, heightUnit_;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

// Unit names of the size combos.
void FillUnitCombo(QComboBox* combo);
// The document's small picture fitted into w x h (its navigator image stretched).
QImage DocumentThumb(CMangaEngine* engine, int w, int h);

}  // namespace sarn
