#pragma once
// The page-number offsets of one page, in millimetres towards the inside of the book
// and upwards, added to the project's. Every change goes into the page at once and
// the page open in a canvas window is redrawn; the project window puts the page back
// on Cancel.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class CMangaPage;
class TUpDown;

class TFormNombreAdjust : public QDialog {
  Q_OBJECT

 public:
  explicit TFormNombreAdjust(QWidget* parent = nullptr);
  ~TFormNombreAdjust() override;

  void Initialize(CMangaPage* page) { page_ = page; }
  // Copies the two offsets into the page and redraws the open page.
  void UpdateAdjust();

  // Redraws the page open in a canvas window, when there is one.
  std::function<void()> redrawPage;

  QLineEdit* EditInsideMm = nullptr;
  TUpDown* UpDownInside = nullptr;
  QLabel* LabelInside = nullptr;
  QLineEdit* EditUpperMm = nullptr;
  TUpDown* UpDownUpper = nullptr;
  QLabel* LabelUpper = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CMangaPage* page_ = nullptr;
};

}  // namespace sarn
