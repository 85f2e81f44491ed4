#pragma once
// The dialog that asks how many pages to remove from the current page on, showing
// the page numbers that will go and the documents of those pages.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace sarn {

class CMangaProjectView;
class TUpDown;

class TFormProjectDelete : public QDialog {
  Q_OBJECT

 public:
  explicit TFormProjectDelete(QWidget* parent = nullptr);
  ~TFormProjectDelete() override;

  // The range text and the list for the count shown.
  void UpdateCaption();
  std::u16string Str(int id) const;
  QString NStr(int id) const;

  // The project whose pages are listed (the project window's).
  const CMangaProjectView* project = nullptr;

  QLineEdit* EditNum = nullptr;
  TUpDown* UpDown = nullptr;
  QLabel* LabelPage = nullptr;
  QLabel* LabelTarget = nullptr;
  QListWidget* ListBox = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
