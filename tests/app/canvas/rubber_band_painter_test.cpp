// The rubber band drawn over the canvas: black figures and their white twins, one
// pixel wide, nothing else touched.

#include "app/canvas/rubber_band_painter.h"

#include <gtest/gtest.h>

#include <QImage>

namespace sarn {
namespace {

QImage Grey(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(128, 128, 128));
  return img;
}

int Count(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
  return n;
}

TEST(RubberBandPainter, HorizontalLineAndItsTwinOnePixelBelow) {
  QImage img = Grey(64, 32);
  TRubberBand band;
  RubberLine(band, 10, 10, 50, 10);
  CRubberBandPainter::Paint(img, band);
  for (int x = 10; x <= 50; ++x) {
    EXPECT_EQ(img.pixel(x, 10), qRgb(0, 0, 0)) << x;
    EXPECT_EQ(img.pixel(x, 11), qRgb(255, 255, 255)) << x;
  }
  // One pixel wide: nothing above or two below.
  EXPECT_EQ(img.pixel(30, 9), qRgb(128, 128, 128));
  EXPECT_EQ(img.pixel(30, 12), qRgb(128, 128, 128));
  EXPECT_EQ(Count(img, qRgb(0, 0, 0)), 41);
}

TEST(RubberBandPainter, RectanglePolygonEllipseAndBezierStayInsideTheirBoxes) {
  QImage img = Grey(80, 80);
  TRubberBand band;
  RubberRect(band, 10, 10, 20, 10);
  RubberPolygon(band, {{40, 40}, {60, 40}, {60, 60}});
  RubberEllipse(band, 5, 50, 35, 70);
  RubberBezier(band, 40, 10, 60, 30, 70, 10);
  CRubberBandPainter::Paint(img, band);
  // The rectangle's corners are black; its inside untouched.
  EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(20, 15), qRgb(128, 128, 128));
  // The polygon's white twin runs one pixel right and down of the black one.
  EXPECT_EQ(img.pixel(50, 40), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(50, 41), qRgb(255, 255, 255));
  // Something of the ellipse and the curve is drawn, nothing far outside them.
  EXPECT_GT(Count(img, qRgb(0, 0, 0)), 100);
  EXPECT_EQ(img.pixel(78, 78), qRgb(128, 128, 128));
  EXPECT_EQ(img.pixel(2, 40), qRgb(128, 128, 128));
}

TEST(RubberBandPainter, AnEmptyBandLeavesTheImage) {
  QImage img = Grey(8, 8);
  const QImage before = img;
  CRubberBandPainter::Paint(img, {});
  EXPECT_EQ(img, before);
  QImage null;
  TRubberBand band;
  RubberLine(band, 0, 0, 5, 5);
  CRubberBandPainter::Paint(null, band);  // no crash on an empty target
}

}  // namespace
}  // namespace sarn
