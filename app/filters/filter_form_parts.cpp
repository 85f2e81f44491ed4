/*
 * Builds the widgets and preview images the filter dialogs share: named track bars and labels, a
 * paint box that repaints from an image the caller owns, the layout with the preview box, and the
 * checker background and frame drawn into a preview image. PictureBox sizes and clears the image
 * before the box first paints, so callers draw into it afterwards. The checker and the frame write
 * straight into the image's pixels and leave repainting the box to the caller.
 */
#include "app/filters/filter_form_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/draw/draw_line.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

QSlider* TrackBar(QWidget* parent, const char* name, int min, int max, int position, int tick) {
  auto* bar = WithName(new QSlider(Qt::Horizontal, parent), name);
  bar->setRange(min, max);
  bar->setValue(position);
  // A tick of 0 or less, the declared default, leaves the bar without tick marks.
  if (tick > 0) {
    bar->setTickInterval(tick);
    bar->setTickPosition(QSlider::TicksBelow);
  }
  return bar;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  return WithName(new QLabel(text, parent), name);
}

TPaintBox* PictureBox(QWidget* parent, const char* name, CImageViewWin32* image, int w, int h) {
  auto* box = WithName(new TPaintBox(parent), name);
  box->setFixedSize(w, h);
  box->setCursor(Qt::PointingHandCursor);
  // The image is sized and filled here so it matches the box even before anything is drawn into
  // it; the paint lambda holds only the pointer, so the image has to outlive the box.
  image->Resize(w, h);
  image->Fill(Bpp32(0xFFFFFFFF));
  box->onPaint = [image](QPainter* painter) { image->DisplayDC(ToViewDevice(painter), 0, 0); };
  return box;
}

void PreviewBoxLayout(QDialog* form, QWidget* box, QLayout* controls, QPushButton** ok, QPushButton** cancel) {
  auto* right = new QVBoxLayout;
  right->addLayout(controls);
  right->addStretch();
  right->addLayout(OkCancelRow(form, ok, cancel));
  auto* whole = new QHBoxLayout(form);
  // With SetFixedSize the dialog takes its layout's size hint, and the user cannot resize it.
  whole->setSizeConstraint(QLayout::SetFixedSize);
  whole->addWidget(box, 0, Qt::AlignTop);
  whole->addLayout(right);
}

void FillPreviewChecker(CImageViewWin32* image, int cell, TBpp32 grey) {
  const TBpp32 white = Bpp32(0xFFFFFFFF);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      // Cells alternate by the parity of cell column plus cell row: with cell 8, pixel (9, 3) is
      // in column 1 and row 0, so the sum is 1 and the pixel is grey.
      image->PixelSetNC(x, y, ((x / cell) + (y / cell)) % 2 ? grey : white);
    }
  }
}

void DrawPreviewFrame(CImageViewWin32* image) {
  const int w = image->width;
  const int h = image->height;
  const TBpp32 black = Bpp32(0xFF000000);
  DrawLine(image, 0, 0, w - 1, 0, black, 128);
  DrawLine(image, 0, h - 1, w - 1, h - 1, black, 128);
  // The side lines run from 1 to h - 2 so the corner pixels, already drawn by the top and bottom
  // lines, are not blended a second time at 128.
  DrawLine(image, 0, 1, 0, h - 2, black, 128);
  DrawLine(image, w - 1, 1, w - 1, h - 2, black, 128);
}

}  // namespace sarn
