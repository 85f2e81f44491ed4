#pragma once
// The about box: the program's picture, its home page (opened on a click) and its
// version text.

#include <QDialog>
#include <QRect>
#include <QVector>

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

// The version text the about box shows: the program's name and the version it was
// built as.
QString ProgramVersionText();

// Where the about box's picture (300 x 200) puts its panel frames and its title:
// the title has a band of its own, clear of every frame line.
struct TAboutArtLayout {
  QVector<QRect> panels;
  QRect titleBand;
  int frameWidth = 3;
};
TAboutArtLayout AboutArtLayout();

}  // namespace sarn
