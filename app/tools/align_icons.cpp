/*
 * Draws the snap palette's pictures with QPainter and converts them to CImage32. Picture renders
 * one square on white with a 1.2-wide antialiased ink pen and copies it pixel by pixel.
 * MakeAlignIcons fills slots 0..7 with brush modes 0..7 and slots 8..11 with shape modes 0..3.
 * MakeCurveButtonIcons stores four button images in the ruler state. A pen set inside a draw
 * callback lasts only for that picture, because each call gets a fresh QPainter.
 */
#include "app/tools/align_icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

#include "engine/document/manga_align.h"

namespace sarn {

namespace {

// Mode icons are 18 px, the same as the palette's strip cells, and buttons are 20 px.
constexpr int kIcon = 18;
constexpr int kButton = 20;
const QColor kInk(40, 40, 40);
const QColor kAccent(200, 40, 40);

CImage32 Picture(int size, const std::function<void(QPainter&)>& draw) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.2));
    draw(p);
  }
  CImage32 out(size, size);
  for (int y = 0; y < size; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    // OR-ing in 0xFF000000 makes every copied pixel fully opaque, whatever the antialiasing left
    // in the alpha byte.
    for (int x = 0; x < size; ++x) out.PixelSetNC(x, y, TBpp32(static_cast<uint32_t>(line[x]) | 0xFF000000u));
  }
  return out;
}

// Draws the shaft and then the head at `to`: two 3.5 px strokes at ±2.5 radians from the shaft's
// direction. Each stroke points back toward `from`, about 37 degrees off the shaft (180 − 143).
void Arrow(QPainter& p, QPointF from, QPointF to) {
  p.drawLine(from, to);
  const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
  for (double d : {2.5, -2.5}) {
    const double b = a + d;
    p.drawLine(to, to + QPointF(3.5 * std::cos(b), 3.5 * std::sin(b)));
  }
}

}  // namespace

std::array<CImage32, kAlignIcons> MakeAlignIcons() {
  std::array<CImage32, kAlignIcons> icons;
  // 0 off: a free stroke.
  icons[0] = Picture(kIcon, [](QPainter& p) {
    QPainterPath path(QPointF(3, 13));
    path.cubicTo(6, 2, 10, 17, 15, 5);
    p.drawPath(path);
  });
  // 1 parallel.
  icons[1] = Picture(kIcon, [](QPainter& p) {
    // Three slanted strokes, each shifted 5 px to the right: (2,15)-(7,3), (7,15)-(12,3),
    // (12,15)-(17,3).
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(2 + 5 * i, 15), QPointF(7 + 5 * i, 3));
  });
  // 2 crisscross.
  icons[2] = Picture(kIcon, [](QPainter& p) {
    for (double v : {6.5, 11.5}) {
      p.drawLine(QPointF(v, 2), QPointF(v, 16));
      p.drawLine(QPointF(2, v), QPointF(16, v));
    }
  });
  // 3 vanishing point: lines running together at one point.
  icons[3] = Picture(kIcon, [](QPainter& p) {
    const QPointF v(15, 5);
    for (double y : {2.0, 7.0, 12.0, 17.0}) p.drawLine(QPointF(1, y), v);
    p.setPen(QPen(kAccent, 1.5));
    p.drawPoint(v);
  });
  // 4 radial.
  icons[4] = Picture(kIcon, [](QPainter& p) {
    const QPointF c(9, 9);
    for (int i = 0; i < 8; ++i) {
      // Eight spokes 45 degrees apart, each running from radius 3 to radius 8 about the centre.
      const double a = i * 3.14159265358979 / 4;
      p.drawLine(c + QPointF(3 * std::cos(a), 3 * std::sin(a)), c + QPointF(8 * std::cos(a), 8 * std::sin(a)));
    }
  });
  // 5 circle.
  icons[5] = Picture(kIcon, [](QPainter& p) {
    p.drawEllipse(QPointF(9, 9), 7, 7);
    p.drawEllipse(QPointF(9, 9), 3.5, 3.5);
  });
  // 6 curve.
  icons[6] = Picture(kIcon, [](QPainter& p) {
    QPainterPath path(QPointF(2, 15));
    path.cubicTo(4, 1, 14, 1, 16, 15);
    p.drawPath(path);
    p.setPen(QPen(kAccent, 2.5));
    p.drawPoint(QPointF(2, 15));
    p.drawPoint(QPointF(16, 15));
  });
  // 7 3D perspective: a box.
  icons[7] = Picture(kIcon, [](QPainter& p) {
    p.drawRect(QRectF(2.5, 6.5, 9, 9));
    p.drawLine(QPointF(2.5, 6.5), QPointF(6.5, 2.5));
    p.drawLine(QPointF(11.5, 6.5), QPointF(15.5, 2.5));
    p.drawLine(QPointF(11.5, 15.5), QPointF(15.5, 11.5));
    p.drawLine(QPointF(6.5, 2.5), QPointF(15.5, 2.5));
    p.drawLine(QPointF(15.5, 2.5), QPointF(15.5, 11.5));
  });
  // Shape 0 off: a free point.
  icons[8] = Picture(kIcon, [](QPainter& p) {
    p.drawLine(QPointF(4, 9), QPointF(14, 9));
    p.drawLine(QPointF(9, 4), QPointF(9, 14));
  });
  // Shape 1 grid.
  icons[9] = Picture(kIcon, [](QPainter& p) {
    p.setPen(QPen(kInk, 1.0));
    for (double v : {2.5, 6.5, 10.5, 14.5}) {
      p.drawLine(QPointF(v, 2.5), QPointF(v, 14.5));
      p.drawLine(QPointF(2.5, v), QPointF(14.5, v));
    }
  });
  // Shape 2 centimetres and 3 millimetres: a ruler with coarse or fine ticks.
  for (int k = 0; k < 2; ++k) {
    icons[10 + k] = Picture(kIcon, [k](QPainter& p) {
      p.setPen(QPen(kInk, 1.0));
      p.drawRect(QRectF(1.5, 5.5, 15, 7));
      const double step = k == 0 ? 5.0 : 2.5;
      for (double x = 1.5 + step; x < 16.5; x += step) p.drawLine(QPointF(x, 5.5), QPointF(x, k == 0 ? 10.5 : 8.5));
    });
  }
  return icons;
}

void MakeCurveButtonIcons(CMangaAlign& align) {
  align.closeButton.image = Picture(kButton, [](QPainter& p) {
    p.setPen(QPen(kInk, 1.6));
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
  });
  align.rotateButton.image = Picture(kButton, [](QPainter& p) {
    // Qt arc angles are in sixteenths of a degree. The arc starts at the top and spans 270 degrees
    // counter-clockwise, leaving the upper-right quarter open; the arrow ends at the arc's top
    // point (10,4).
    p.drawArc(QRectF(4, 4, 12, 12), 90 * 16, 270 * 16);
    Arrow(p, QPointF(7, 4), QPointF(10, 4));
  });
  align.updownButton.image = Picture(kButton, [](QPainter& p) {
    // Both arrows start at the centre (10,10), one toward each edge.
    Arrow(p, QPointF(10, 10), QPointF(10, 3));
    Arrow(p, QPointF(10, 10), QPointF(10, 17));
  });
  align.mirrorButton.image = Picture(kButton, [](QPainter& p) {
    Arrow(p, QPointF(10, 10), QPointF(3, 10));
    Arrow(p, QPointF(10, 10), QPointF(17, 10));
  });
}

}  // namespace sarn
