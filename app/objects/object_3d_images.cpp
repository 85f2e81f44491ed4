/*
 * Each public function draws one small picture with QPainter on a filled ARGB32 QImage made by
 * Canvas, ends the painter, and hands the QImage to CopyPicture, which writes it pixel by pixel
 * into the engine's CImage32 with full alpha. The kind icons and tool icons are anti-aliased
 * shapes on a light background. The axis labels draw a hard-edged framed box first and anti-alias
 * only the letter strokes inside it.
 */
#include "app/objects/object_3d_images.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstring>

namespace sarn {

namespace {

// The QImage's pixels (ARGB32: the engine's B, G, R, A bytes) into the engine image.
void CopyPicture(const QImage& picture, CImage32* image) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  // When Resize reports failure or the width came out different, nothing is copied and the engine
  // image is left as Resize left it.
  if (!image->Resize(argb.width(), argb.height()) || image->width != argb.width()) return;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
    // ORing in 0xff000000 sets the alpha byte, so every pixel is opaque. For example, 0x00336699
    // becomes 0xff336699.
    for (int x = 0; x < argb.width(); ++x) image->PixelSetNC(x, y, TBpp32(src[x] | 0xff000000u));
  }
}

QImage Canvas(int w, int h, QColor background) {
  QImage picture(w, h, QImage::Format_ARGB32);
  picture.fill(background);
  return picture;
}

}  // namespace

// Any kind outside 0 to 4, negative ones included, falls to the default branch and draws the
// imported-mesh blob.
void DrawObject3DKindIcon(CImage32* image, int kind) {
  QImage picture = Canvas(12, 12, Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  switch (kind) {
    case 0:  // camera: a body and a lens
      p.setBrush(QColor(90, 90, 90));
      p.drawRect(QRectF(1.5, 3.5, 7, 6));
      p.drawPolygon(QPolygonF({QPointF(8.5, 5.5), QPointF(11, 3.5), QPointF(11, 9.5), QPointF(8.5, 7.5)}));
      break;
    case 1:  // box: a cube in parallel projection
      p.setBrush(QColor(210, 210, 210));
      p.drawPolygon(QPolygonF({QPointF(1.5, 4), QPointF(8, 4), QPointF(8, 10.5), QPointF(1.5, 10.5)}));
      p.setBrush(QColor(240, 240, 240));
      p.drawPolygon(QPolygonF({QPointF(1.5, 4), QPointF(4.5, 1.5), QPointF(10.5, 1.5), QPointF(8, 4)}));
      p.setBrush(QColor(170, 170, 170));
      p.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(10.5, 1.5), QPointF(10.5, 8), QPointF(8, 10.5)}));
      break;
    case 2:  // plane: a flat quad with a grid
      p.setBrush(QColor(220, 220, 220));
      p.drawPolygon(QPolygonF({QPointF(0.5, 9.5), QPointF(3.5, 3.5), QPointF(11.5, 3.5), QPointF(8.5, 9.5)}));
      p.drawLine(QPointF(2, 6.5), QPointF(10, 6.5));
      p.drawLine(QPointF(4.5, 9.5), QPointF(7.5, 3.5));
      break;
    case 3:  // roof: a gable
      p.setBrush(QColor(200, 200, 200));
      p.drawPolygon(QPolygonF({QPointF(0.5, 10.5), QPointF(6, 2), QPointF(11.5, 10.5)}));
      p.drawLine(QPointF(6, 2), QPointF(6, 10.5));
      break;
    case 4:  // stairway: three steps
      p.setBrush(QColor(210, 210, 210));
      p.drawPolygon(QPolygonF({QPointF(0.5, 11), QPointF(0.5, 8), QPointF(4, 8), QPointF(4, 5),
                               QPointF(7.5, 5), QPointF(7.5, 2), QPointF(11, 2), QPointF(11, 11)}));
      break;
    default: {  // imported mesh: a triangulated blob
      p.setBrush(QColor(120, 200, 120));
      const QPolygonF outline(
          {QPointF(6, 0.5), QPointF(11, 4), QPointF(9.5, 11), QPointF(2.5, 11), QPointF(1, 4)});
      p.drawPolygon(outline);
      p.drawLine(QPointF(6, 0.5), QPointF(6, 6.5));
      p.drawLine(QPointF(1, 4), QPointF(6, 6.5));
      p.drawLine(QPointF(11, 4), QPointF(6, 6.5));
      p.drawLine(QPointF(2.5, 11), QPointF(6, 6.5));
      p.drawLine(QPointF(9.5, 11), QPointF(6, 6.5));
      break;
    }
  }
  // The painter must be ended before CopyPicture reads the pixels, so every stroke is in the
  // image.
  p.end();
  CopyPicture(picture, image);
}

void DrawObject3DAxisLabel(CImage32* image, int axis) {
  static const int kSize[3][2] = {{16, 15}, {15, 20}, {13, 15}};
  static const QColor kInk[3] = {QColor(200, 0, 0), QColor(0, 140, 0), QColor(0, 0, 120)};
  // An axis outside 0 to 2 is drawn as X. For example, axis 5 gives the 16 x 15 X label.
  const int a = axis < 0 || axis > 2 ? 0 : axis;
  const int w = kSize[a][0], h = kSize[a][1];
  QImage picture = Canvas(w, h, QColor(0, 0, 255));
  QPainter p(&picture);
  // A square box: anti-aliased edges would leave bluish pixels around it.
  const int box = 13;
  // Integer division centres the 13-pixel box. For Y (15 x 20), bx = 1 and by = 3. For X (16 x
  // 15), bx = 1 and by = 1, leaving the extra column on the right.
  const int bx = (w - box) / 2, by = (h - box) / 2;
  p.fillRect(bx, by, box, box, QColor(0, 0, 0));
  p.fillRect(bx + 1, by + 1, box - 2, box - 2, Qt::white);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kInk[a], 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The strokes are inset 3.5 from the box edges, which keeps the 1.6-wide round-capped pen clear
  // of the black frame. For X with bx = 1 and by = 1, l = t = 4.5, r = b = 10.5 and m = 7.5.
  const double l = bx + 3.5, r = bx + box - 3.5, t = by + 3.5, b = by + box - 3.5, m = bx + box / 2.0;
  if (a == 0) {
    p.drawLine(QPointF(l, t), QPointF(r, b));
    p.drawLine(QPointF(r, t), QPointF(l, b));
  } else if (a == 1) {
    const double c = by + box / 2.0;
    p.drawLine(QPointF(l, t), QPointF(m, c));
    p.drawLine(QPointF(r, t), QPointF(m, c));
    p.drawLine(QPointF(m, c), QPointF(m, b));
  } else {
    // The Z is drawn as one polyline: top bar, diagonal from top right to bottom left, then bottom
    // bar.
    p.drawPolyline(QPolygonF({QPointF(l, t), QPointF(r, t), QPointF(l, b), QPointF(r, b)}));
  }
  p.end();
  CopyPicture(picture, image);
}

void DrawObject3DToolIcon(CImage32* image, int tool) {
  QImage picture = Canvas(24, 20, QColor(0xf4, 0xf4, 0xf4));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  // The half-pixel offset lets the 1-pixel pen fill whole pixels. The rectangle runs from 0.5 to
  // 23.5 and 19.5, covering the outermost rows and columns of the 24 x 20 canvas.
  p.drawRect(QRectF(0.5, 0.5, 23, 19));
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::black);
  // Any tool other than 0 or 1 is drawn as rotate.
  if (tool == 0) {  // select: an arrow pointer
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(8, 16), QPointF(11, 13), QPointF(13.5, 17.5),
                             QPointF(15.5, 16.5), QPointF(13, 12), QPointF(17, 12)}));
  } else if (tool == 1) {  // move: four arrows
    p.drawLine(QPointF(12, 3), QPointF(12, 17));
    p.drawLine(QPointF(5, 10), QPointF(19, 10));
    p.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(9.5, 5), QPointF(14.5, 5)}));
    p.drawPolygon(QPolygonF({QPointF(12, 18), QPointF(9.5, 15), QPointF(14.5, 15)}));
    p.drawPolygon(QPolygonF({QPointF(4, 10), QPointF(7, 7.5), QPointF(7, 12.5)}));
    p.drawPolygon(QPolygonF({QPointF(20, 10), QPointF(17, 7.5), QPointF(17, 12.5)}));
  } else {  // rotate: an arc with an arrow head
    p.setBrush(Qt::NoBrush);
    // QPainter takes arc angles in sixteenths of a degree. The arc starts at 60° and sweeps 270°
    // counter-clockwise, leaving a gap at the top right for the arrow head.
    p.drawArc(QRectF(6, 4, 12, 12), 60 * 16, 270 * 16);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(15.5, 2.5), QPointF(18.5, 6.5), QPointF(13.5, 7)}));
  }
  p.end();
  CopyPicture(picture, image);
}

}  // namespace sarn
