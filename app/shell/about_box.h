#pragma once
// The about box: the program's picture, its home page (opened on a click) and its
// version text.

#include <QDialog>

class QLabel;
class QPushButton;
class QStatusBar;

namespace sarn {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* LabelURL = nullptr;
  QStatusBar* StatusBar = nullptr;
  QPushButton* BitBtn1 = nullptr;
};

// The version text the about box shows.
QString ProgramVersionText();

}  // namespace sarn
