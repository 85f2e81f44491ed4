#pragma once
// The flash dialog: the shared effect-line rows plus the position jitter and the
// tapers of each spike, around the centre of the document or of the selection.

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/filters/filter_line_form.h"
#include "engine/filters/filter_uni.h"

namespace sarn {

class TFormFilterUni : public TFormFilterLine {
  Q_OBJECT

 public:
  explicit TFormFilterUni(QWidget* parent = nullptr);

  // The entry's preparation: antialias box and centre.
  void Initialize() override;
  TUniControls UniControls() const;
  void GetLineInfo(CFilterUni* g) const;
  TLineFigure Figure() override;
  const char* UndoLabel() const override { return "Filter (Uni)"; }
  std::vector<int> State() const override;
  void UpdateLabel() override;
  void ButtonResetClick();
  // Either taper box: the centre bar is enabled only with both on.
  void CheckBoxOutsideClick();

  QSlider* TrackBarOffsetRandom = nullptr;
  QLabel* LabelOffsetRandomValue = nullptr;
  QCheckBox* CheckBoxOutside = nullptr;
  QCheckBox* CheckBoxInside = nullptr;
  QSlider* TrackBarCenter = nullptr;

  double centreX = 0;
  double centreY = 0;

 private:
  CFilterUni uni_;
  // Made once the controls exist, so that a translation made now finds them.
  std::unique_ptr<CRegisteredWindow> registered_;
};

TFormFilterUni* FormFilterUni();
// The Filter menu's flash.
void FilterUniExecute();

}  // namespace sarn
