#pragma once
// The posterization dialog: the active 32- or 8-bit layer reduced to 2 .. 256 levels
// per channel. The count stays from one opening to the next; a typed number outside
// the range leaves the count in force. The canvas previews while Preview is ticked.

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class TUpDown;

class TFormFilterPoster : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilterPoster(QWidget* parent = nullptr);

  // The count in force: the edit's number when it is valid in 2 .. 256, else the last.
  int Steps() const;
  void UpdateView();
  // "Filter (Poster)" on the active layer.
  void Filter();

  QLabel* LabelStep = nullptr;
  QLineEdit* EditStep = nullptr;
  TUpDown* UpDownStep = nullptr;
  QCheckBox* CheckBoxPreview = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

TFormFilterPoster* FormFilterPoster();
// Filter > Color > Posterization...
void FilterPosterExecute();

}  // namespace sarn
