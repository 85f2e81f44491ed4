#pragma once
// The tool options window: the settings of the current tool in one of 17 panels.
// The controls are the values: a 250 ms timer, and every re-evaluation of the
// enabling rules, copy them into the application's tool-option record, where the
// tools read them. 37 of them are kept in the section "ControlWindow".

#include <QWidget>

#include <functional>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/palettes/palette_form.h"
#include "app/tools/tool_options_model.h"
#include "engine/raster/image_view_win32.h"
#include "engine/util/trackbar/multi_track_bar.h"
#include "engine/util/unit_size_manager.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace sarn {

class CCurrentTexture;
class CMangaControl;
class CTrackBarWidget;
class CQtUnitCombo;
class CQtUnitEdit;
class TUpDown;

class TFormControl : public TPaletteForm {
  Q_OBJECT

 public:
  TFormControl(IPaletteHost* host, QWidget* mainWindow, CMangaControl* control);
  ~TFormControl() override;

  QLabel* LabelTool = nullptr;
  QWidget* PaintBoxTool = nullptr;
  QWidget* panels[kPanelCount] = {};
  QWidget* PanelBrushType = nullptr;
  QComboBox* ComboBoxBrushType = nullptr;
  // brush
  QComboBox* ComboBoxBrushBuffer = nullptr;
  QCheckBox* CheckBoxBrushBezier = nullptr;
  QCheckBox* CheckBoxBrushPress = nullptr;
  QCheckBox* CheckBoxBrushAA = nullptr;
  QCheckBox* CheckBoxBrushDither = nullptr;
  // eraser
  QCheckBox* CheckBoxErasePressureSize = nullptr;
  QCheckBox* CheckBoxErasePressureTrans = nullptr;
  QCheckBox* CheckBoxEraseFade = nullptr;
  QCheckBox* CheckBoxEraseDither = nullptr;
  // dot
  QLineEdit* EditDot = nullptr;
  TUpDown* UpDownDot = nullptr;
  // stamp
  QComboBox* ComboBoxStampMode = nullptr;
  QComboBox* ComboBoxStampType = nullptr;
  QWidget* PaintBoxStamp = nullptr;
  QWidget* PaintBoxStamp2 = nullptr;
  // fill
  CTrackBarWidget* PaintBoxFillAlpha = nullptr;
  QLineEdit* EditFillAlpha = nullptr;
  TUpDown* UpDownFillAlpha = nullptr;
  QCheckBox* CheckBoxFillAA = nullptr;
  QCheckBox* CheckBoxFillCenter = nullptr;
  QCheckBox* CheckBoxFillOddEven = nullptr;
  QCheckBox* CheckBoxFillAspect = nullptr;
  QCheckBox* CheckBoxFillRound = nullptr;
  QLabel* LabelFillRoundRate = nullptr;
  QComboBox* ComboBoxFillRound = nullptr;
  TUpDown* UpDownFillRound = nullptr;
  QLabel* LabelFillRoundPercent = nullptr;
  QLabel* LabelFillWidth = nullptr;
  QLineEdit* EditFillWidth = nullptr;
  TUpDown* UpDownFillWidth = nullptr;
  QComboBox* ComboBoxFillWidth = nullptr;
  // bucket
  QComboBox* ComboBoxBucketType = nullptr;
  QLineEdit* EditBucketExtend = nullptr;
  TUpDown* UpDownBucketExtend = nullptr;
  QCheckBox* CheckBoxBucketAA = nullptr;
  QCheckBox* CheckBoxBucketProtect = nullptr;
  // gradient
  QComboBox* ComboBoxGradType = nullptr;
  QComboBox* ComboBoxGradWrap = nullptr;
  QComboBox* ComboBoxGradFill = nullptr;
  // select
  QCheckBox* CheckBoxSelectAA = nullptr;
  QCheckBox* CheckBoxSelectCenter = nullptr;
  QCheckBox* CheckBoxSelectOddEven = nullptr;
  QCheckBox* CheckBoxSelectAspect = nullptr;
  QCheckBox* CheckBoxSelectRound = nullptr;
  QComboBox* ComboBoxSelectRound = nullptr;
  TUpDown* UpDownSelectRound = nullptr;
  // wand
  QComboBox* ComboBoxWandType = nullptr;
  QLineEdit* EditWandExtend = nullptr;
  TUpDown* UpDownWandExtend = nullptr;
  QCheckBox* CheckBoxWandAA = nullptr;
  QCheckBox* CheckBoxWandRef = nullptr;
  // selection pen
  QRadioButton* RadioButtonSelectPen = nullptr;
  QRadioButton* RadioButtonSelectErase = nullptr;
  QCheckBox* CheckBoxSelectPenAA = nullptr;
  // path
  QRadioButton* RadioButtonVertex[4] = {};
  // eyedropper
  QCheckBox* CheckBoxSpoitIgnore = nullptr;
  QCheckBox* CheckBoxSpoitDraft = nullptr;
  // move
  QCheckBox* CheckBoxMoveActive = nullptr;
  // division
  QCheckBox* CheckBoxEnvDiv = nullptr;
  QWidget* divControls[8] = {};
  QLineEdit* EditDivWidth = nullptr;
  TUpDown* UpDownDivWidth = nullptr;
  QComboBox* ComboBoxDivWidthUnit = nullptr;
  QLineEdit* EditDivHeight = nullptr;
  TUpDown* UpDownDivHeight = nullptr;
  QComboBox* ComboBoxDivHeightUnit = nullptr;
  // text
  QCheckBox* CheckBoxTextAA = nullptr;

  QTimer* TimerUpdate = nullptr;
  CUnitSizeManager fillWidthUnits;
  CMultiTrackBar fillAlphaBar;
  CImageViewWin32 stampPreview[2];
  // The tool bar's picture of the current tool, shown at the tool image box.
  CImage32 toolImage;

  // The current pattern and how to make the active list entry current; set by the
  // palettes once the brush palette exists.
  CCurrentTexture* currentTexture = nullptr;
  std::function<void()> updateCurrentTexture;
  // Shows the brush palette when the stamp switches to its pattern mode.
  std::function<void()> showBrushPalette;

  void EnableDisable();
  void UpdatePanel();
  void UpdateView();
  void UpdateTimer();
  void SetFillWidth();
  void InitWindowPos() override;
  void SaveConfig() override;
  void LoadConfig();
  void UpdateDivControl();
  void UpdateChildCaption();
  // The tool bar's picture and name of the current tool.
  void SetToolImage(const CImage32& image, const QString& name);
  // The start-up window unchecks the pen pressure boxes when there is no tablet.
  void NoTablet();
  // The fill width in pixels at the active document's resolution.
  double FillWidthPixels() const { return fillWidthUnits.widthPx; }
  TControlPanel VisiblePanel() const { return panel_; }

  // ---- handlers, also driven by tests
  void FillAlphaSliderUp();
  void EditFillAlphaKeyUp();
  void UpDownFillAlphaClick();
  void EditFillWidthKeyUp();
  void ComboBoxFillWidthSelect();
  void UpDownFillWidthClick(bool up);
  void StampModeSelect();

 private:
  void FormCreate();
  void BuildPanels();
  int Dpi() const;
  void DrawStampPreviews();

  CMangaControl* control_;
  TControlPanel panel_ = kPanelBrush;
  std::unique_ptr<CQtUnitEdit> widthEdit_;
  std::unique_ptr<CQtUnitCombo> widthCombo_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
