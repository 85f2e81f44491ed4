#pragma once
// Pieces the blur, mosaic, noise and effect-line dialogs are built from: named
// controls, track bars and the picture boxes they preview in.

#include <QPointer>
#include <QSlider>

#include <functional>

#include "app/filters/filter_entry.h"
#include "app/palettes/paint_box.h"
#include "engine/raster/image_view_win32.h"

class QDialog;
class QLabel;
class QLayout;
class QPushButton;

namespace sarn {

// The control with its instance name (what translators and tests find it by).
template <class T>
T* WithName(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// The one dialog of its kind, made on first use and kept until the program ends.
template <class TForm>
TForm* LastingForm() {
  static QPointer<TForm> form;
  if (!form) form = new TForm;
  return form;
}

// The filter road around the dialog: prepare (may be empty) before it shows, its
// Filter() on OK.
template <class TForm>
void RunFilterForm(TForm* form, std::function<void()> prepare) {
  RunFilterDialog({form, std::move(prepare), [form] { form->Filter(); }, nullptr});
}

// A horizontal track bar of min .. max at position, with a tick every `tick`.
QSlider* TrackBar(QWidget* parent, const char* name, int min, int max, int position, int tick = 0);
// A label with its instance name.
QLabel* Label(QWidget* parent, const char* name, const QString& text);

// A paint box of w x h showing image (sized to it), drawn whenever the box repaints.
TPaintBox* PictureBox(QWidget* parent, const char* name, CImageViewWin32* image, int w, int h);

// The layout of the dialogs with a preview box: the box on the left; the controls,
// then the OK and Cancel row, on the right.
void PreviewBoxLayout(QDialog* form, QWidget* box, QLayout* controls, QPushButton** ok, QPushButton** cancel);

// The preview boxes' background: squares of `cell` pixels, white and light grey.
void FillPreviewChecker(CImageViewWin32* image, int cell, TBpp32 grey);
// The box's frame: four 1-pixel black lines at half opacity along the edges.
void DrawPreviewFrame(CImageViewWin32* image);

}  // namespace sarn
