#pragma once
// The concentration lines dialog: the shared effect-line rows plus the aspect, and a
// document thumbnail on which the centre of the lines is picked.

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/filters/filter_blur_values.h"
#include "app/filters/filter_line_form.h"
#include "engine/filters/filter_line.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"

namespace sarn {

class TPaintBox;

class TFormFilterConcent : public TFormFilterLine {
  Q_OBJECT

 public:
  explicit TFormFilterConcent(QWidget* parent = nullptr);

  // The entry's preparation: antialias box, thumbnail and centre.
  void Initialize() override;
  // The generator from the controls.
  void GetLineInfo(CFilterLine* g) const;
  TLineFigure Figure() override;
  std::vector<int> State() const override;
  void UpdateLabel() override;
  // Repaints the thumbnail with the centre marker.
  void UpdateView();
  void ButtonResetClick();
  // A press or move with the left button (phase 0, 1) or the release (2) at (x, y).
  void PaintBoxMouse(int x, int y, int phase);

  QSlider* TrackBarAspect = nullptr;
  QLabel* LabelAspectValue = nullptr;
  TPaintBox* PaintBox = nullptr;

  double centreX = 0;
  double centreY = 0;
  CImage32 thumb;
  CImageViewWin32 thumbView;
  TThumbPlace place;

 private:
  CFilterLine line_;
  // Made once the controls exist, so that a translation made now finds them.
  std::unique_ptr<CRegisteredWindow> registered_;
};

TFormFilterConcent* FormFilterConcent();
// The Filter menu's concentration lines.
void FilterConcentExecute();

}  // namespace sarn
