#pragma once
// The panel division dialog: rows, columns and the gaps between the new panels,
// with a small preview of the division.

#include <QDialog>
#include <QImage>
#include <memory>

#include "app/l10n/translate/registered_window.h"

class QComboBox;
class QPushButton;
class QSpinBox;
class QWidget;

namespace sarn {

class CMangaSystem;

class TFormKomaDiv : public QDialog {
  Q_OBJECT

 public:
  explicit TFormKomaDiv(QWidget* parent = nullptr);
  // The gaps and their unit from the panel settings.
  void InitMargin(const CMangaSystem* settings);
  void UpdateControl();
  void UpdateView();
  // The settings InitMargin reads on the first showing and on "Initialize".
  const CMangaSystem* settings = nullptr;

  QImage previewView;
  bool firstActivation = true;
  QSpinBox* UpDownRow = nullptr;
  QSpinBox* UpDownColumn = nullptr;
  QSpinBox* UpDownFrameMarginX = nullptr;
  QSpinBox* UpDownFrameMarginY = nullptr;
  QComboBox* ComboBoxFrameMarginUnit = nullptr;
  QPushButton* ButtonInit = nullptr;
  QWidget* PaintBox = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
