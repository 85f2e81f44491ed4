#pragma once
// The brush design dialog: name, style (within the brush's style group), size,
// pressure curve, minimum width and opacity, the pressure switches, soft edge and
// fade in/out, with a live sample stroke. Everything is edited in a working copy
// that only SetBrushInfo writes out.

#include <QDialog>

#include <functional>
#include <string>

#include "engine/brush/brush_info.h"
#include "engine/palettes/text_image_cache.h"
#include "engine/raster/image_view_win32.h"
#include "engine/util/trackbar/multi_track_bar.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace sarn {

class CStrokeMaterialMulti;
class CTrackBarWidget;

class TFormBrushDesign : public QDialog {
  Q_OBJECT

 public:
  explicit TFormBrushDesign(QWidget* parent = nullptr);
  ~TFormBrushDesign() override;

  QLabel* LabelName = nullptr;
  QLineEdit* EditName = nullptr;
  QLabel* LabelStyle = nullptr;
  QComboBox* ComboBoxType = nullptr;
  QLabel* LabelSize = nullptr;
  QComboBox* ComboBoxWidth = nullptr;
  QToolButton* UpDownUp = nullptr;
  QToolButton* UpDownDown = nullptr;
  QLabel* LabelPixle = nullptr;
  QLabel* LabelMin = nullptr;
  CTrackBarWidget* PaintBoxMin = nullptr;
  QLabel* LabelMinValue = nullptr;
  QLabel* LabelAlpha = nullptr;
  CTrackBarWidget* PaintBoxAlpha = nullptr;
  QLabel* LabelAlphaValue = nullptr;
  QLabel* LabelPressure = nullptr;
  CTrackBarWidget* PaintBoxPress = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QCheckBox* CheckBoxPressSize = nullptr;
  QCheckBox* CheckBoxPressTrans = nullptr;
  QCheckBox* CheckBoxIrinuki = nullptr;
  QCheckBox* CheckBoxSoft = nullptr;
  CTrackBarWidget* PaintBoxPrev = nullptr;

  CBrushInfo work;
  CMultiTrackBar minBar;
  CMultiTrackBar alphaBar;
  uint32_t previewSeed = 0;
  CImageViewWin32 curveImage;
  CImageViewWin32 previewImage;
  bool curveDrag = false;
  CTextImageCache texts;

  // Where the palette keeps script and bitmap files ('/'-terminated), and its
  // shared bitmap tips.
  std::u16string scriptFolder;
  std::u16string bitmapFolder;
  CStrokeMaterialMulti* material = nullptr;

  void GetBrushInfo(const CBrushInfo* source);
  void SetDefaultSetting(TBrushType type);
  void SetBrushInfo(CBrushInfo* target);
  // The type the style list shows.
  TBrushType SelectedType() const;
  void UpdateBrushTypeCombo(TBrushType type);
  void SetBrushType(CBrushInfo* brush);
  void UpdateView();
  void UpdatePreview();
  void UpdateWidth();
  void StepSize(bool up);
  // The curve box's pointer, in its own coordinates; buttons as TButtonType.
  void CurveDown(int x, int y, int button);
  void CurveMove(int x, int y, bool leftHeld);
  void CurveUp();
  void TypeSelected();
  // A script chosen outside the script folder is copied in on OK: the copy's bare
  // name, or empty when it could not be copied.
  std::u16string CopyScriptIn(const std::u16string& path);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SliderUp(CMultiTrackBar* bar, bool opacity);
};

}  // namespace sarn
