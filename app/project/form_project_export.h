#pragma once
// The page-number settings of the whole project: position, font, size in points,
// white edge and its width, and the offsets in millimetres towards the inside of
// the book and upwards. Every change goes into the project at once and the page
// open in a canvas window is redrawn, so the user sees it while the dialog is open;
// the project window puts the old settings back on Cancel.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "app/l10n/translate/registered_window.h"
#include "engine/raster/image32.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class CFontList;
class CMangaProjectView;
class TUpDown;

class TFormProjectExport : public QDialog {
  Q_OBJECT

 public:
  // fonts (may be null) fills the font list.
  explicit TFormProjectExport(const CFontList* fonts = nullptr, QWidget* parent = nullptr);
  ~TFormProjectExport() override;

  void Initialize(CMangaProjectView* project) { project_ = project; }
  void FirstInit() { UpdateFontList(); }
  // Fills the font list once in the dialog's life.
  void UpdateFontList();
  // Copies the controls into the project's settings and redraws the open page.
  void UpdateAdjust();
  // The edge width only with an edge; the offsets only when the number is not hidden.
  void UpdateControl();
  // Draws the sample: the ten digits at 6 points in the chosen font, with the edge.
  void UpdateView();
  // The sample as last drawn.
  const CImage32& PreviewImage() const { return previewImage_; }
  static std::u16string Str(int id);
  static QString NStr(int id);

  // Redraws the page open in a canvas window, when there is one.
  std::function<void()> redrawPage;

  QGroupBox* GroupBoxNom = nullptr;
  QLabel* LabelLocation = nullptr;
  QComboBox* ComboBoxAlign = nullptr;
  QLabel* LabelFont = nullptr;
  QComboBox* ComboBoxFont = nullptr;
  QLabel* LabelSize = nullptr;
  QComboBox* ComboBoxPt = nullptr;
  QLabel* LabelPt = nullptr;
  QCheckBox* CheckBoxEdge = nullptr;
  QLabel* LabelEdge = nullptr;
  QComboBox* ComboBoxEdge = nullptr;
  QLabel* LabelPixel = nullptr;
  QLineEdit* EditInsideMm = nullptr;
  TUpDown* UpDownInside = nullptr;
  QLabel* LabelInside = nullptr;
  QLineEdit* EditUpperMm = nullptr;
  TUpDown* UpDownUpper = nullptr;
  QLabel* LabelUpper = nullptr;
  // Where the sample shows.
  QWidget* PaintBox = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const CFontList* fonts_;
  CMangaProjectView* project_ = nullptr;
  bool fontListPending_ = true;
  CImage32 previewImage_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
