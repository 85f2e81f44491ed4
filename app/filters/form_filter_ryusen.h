#pragma once
// The speed lines dialog: the shared effect-line rows without waves, the angle (typed,
// picked from the list or dragged on the arrow box), tapers, a halftone finish for
// 1-bit layers and two presets.

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/filters/filter_line_form.h"
#include "engine/filters/filter_ryusen.h"
#include "engine/raster/image_view_win32.h"

class QComboBox;
class QStatusBar;

namespace sarn {

class TPaintBox;

class TFormFilterRyusen : public TFormFilterLine {
  Q_OBJECT

 public:
  explicit TFormFilterRyusen(QWidget* parent = nullptr);

  // The entry's preparation: antialias and halftone boxes by the layer's kind.
  void Initialize() override;
  void GetLineInfo(CFilterRyusen* g) const;
  TLineFigure Figure() override;
  // 70 on a 1-bit layer with the halftone box ticked, whose lines are then drawn
  // soft: the screen turns their edges into dots.
  int HalftoneLpi() override;
  std::vector<int> State() const override;
  // Repaints the arrow box.
  void UpdateView();
  // "リセット" and a choice of ComboBoxType: the chosen preset.
  void ButtonResetClick();
  // A press or move with the left button (phase 0, 1) or the release (2) at (x, y).
  void PaintBoxMouse(int x, int y, int phase);
  void CheckBoxHalftoneMouseUp();
  // The angle changed by the list or by typing.
  void AngleChanged();

  QComboBox* ComboBoxRad = nullptr;
  QCheckBox* CheckBoxNuki = nullptr;
  QCheckBox* CheckBoxHalftone = nullptr;
  QComboBox* ComboBoxType = nullptr;
  TPaintBox* PaintBox = nullptr;
  QLabel* StatusBar = nullptr;
  CImageViewWin32 thumbView;

 protected:
  // The preset list passes its wheel and keys to the form, so that a wheel turned
  // over it, or an arrow key, does not throw the user's settings away for a preset.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CFilterRyusen ryusen_;
  // Made once the controls exist, so that a translation made now finds them.
  std::unique_ptr<CRegisteredWindow> registered_;
};

TFormFilterRyusen* FormFilterRyusen();
// The Filter menu's speed lines.
void FilterRyusenExecute();

}  // namespace sarn
