/*
 * Maps each figure of a rubber band to one QPainter call chosen by its kind. The image overload
 * only opens a painter on the image and hands it to the painter overload, which does all the
 * drawing.
 */
#include "app/canvas/rubber_band_painter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>

namespace sarn {
namespace {

QPoint ToQt(const CVector2<int>& p) { return QPoint(p.x, p.y); }

}  // namespace

void CRubberBandPainter::Paint(QPainter& painter, const TRubberBand& band) {
  // The painter is saved here and restored after the loop, so the caller's pen, brush and hints
  // come back unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  for (const TRubberFigure& f : band) {
    QPen pen(f.white ? Qt::white : Qt::black);
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    const std::vector<CVector2<int>>& p = f.points;
    switch (f.kind) {
      case TRubberKind::kLine:
        if (p.size() >= 2) painter.drawLine(ToQt(p[0]), ToQt(p[1]));
        break;
      case TRubberKind::kEllipse:
        // normalized() lets the two corners come in either order: (10,10) and (4,6) give the
        // rectangle from (4,6) to (10,10).
        if (p.size() >= 2) painter.drawEllipse(QRect(ToQt(p[0]), ToQt(p[1])).normalized());
        break;
      case TRubberKind::kPolyline: {
        QPolygon poly;
        for (const CVector2<int>& q : p) poly << ToQt(q);
        if (poly.size() >= 2) painter.drawPolyline(poly);
        break;
      }
      case TRubberKind::kBezier:
        if (p.size() >= 4) {
          QPainterPath path(ToQt(p[0]));
          path.cubicTo(ToQt(p[1]), ToQt(p[2]), ToQt(p[3]));
          painter.drawPath(path);
        }
        break;
    }
  }
  painter.restore();
}

void CRubberBandPainter::Paint(QImage& image, const TRubberBand& band) {
  if (image.isNull() || band.empty()) return;
  QPainter painter(&image);
  Paint(painter, band);
}

}  // namespace sarn
