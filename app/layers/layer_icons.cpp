/*
 * Draws the layer list's small pictures with QPainter on QImages and copies each into a CImage32,
 * pixel word for pixel word. Each helper paints one picture, ends its painter and passes the image
 * through FromQImage. MakeLayerIcons fills the output slots in a fixed order. The kinds are
 * 32-bit, 8-bit, 1-bit, vector, mask, inverted mask and text; the pins are on, then off; the
 * folders are open, then closed. The folders are painted in a red and green coverage form and then
 * keyed by MakeAlphaImage.
 */
#include "app/layers/layer_icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "app/palettes/alpha_image.h"

namespace sarn {

namespace {

// Converts to ARGB32 first so each scan line can be read as QRgb words (0xAARRGGBB), which go into
// TBpp32 unchanged. dst takes the source's size, so a 41 x 41 image gives 41 x 41 pixels.
void FromQImage(const QImage& src, CImage32* dst) {
  const QImage img = src.convertToFormat(QImage::Format_ARGB32);
  dst->Resize(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) dst->PixelSetNC(x, y, TBpp32(static_cast<uint32_t>(line[x])));
  }
}

// An 11 x 11 kind icon: a framed square in the kind's colour with a letter-like mark.
void Kind(CImage32* dst, QColor fill, int mark) {
  // The 1-pixel pen of drawRect(0, 0, 10, 10) reaches the last row and column, so the frame covers
  // all 11 x 11 pixels. Marks 1 to 4 add white strokes; any other value leaves the square plain.
  QImage img(11, 11, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(QColor(40, 40, 40));
  p.setBrush(fill);
  p.drawRect(0, 0, 10, 10);
  p.setPen(Qt::white);
  switch (mark) {
    case 1:
      p.drawLine(3, 5, 7, 5);
      break;  // mask
    case 2:
      p.drawLine(3, 5, 7, 5);
      p.drawLine(5, 3, 5, 7);
      break;  // inverted mask
    case 3:
      p.drawLine(3, 3, 7, 3);
      p.drawLine(5, 3, 5, 8);
      break;  // text
    case 4:
      p.drawLine(2, 8, 8, 2);
      break;  // vector
    default:
      break;
  }
  p.end();
  FromQImage(img, dst);
}

// Drawn on opaque white: a head at (8, 15) with radius 3.5 and a stem down to y 26. On gives a
// dark outline and a blue head; off gives a light grey outline and a white head.
void Pin(CImage32* dst, bool on) {
  QImage img(16, 40, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = on ? QColor(40, 40, 40) : QColor(200, 200, 200);
  p.setPen(QPen(c, 1.5));
  p.setBrush(on ? QColor(90, 150, 220) : Qt::white);
  p.drawEllipse(QPointF(8, 15), 3.5, 3.5);
  p.drawLine(QPointF(8, 19), QPointF(8, 26));
  p.end();
  FromQImage(img, dst);
}

// In the coverage-in-red, grey-in-green form, keyed afterwards by MakeAlphaImage.
void Folder(CImage32* dst, bool open) {
  // Black means no coverage. Every pen and brush keeps red at 255, so only green differs between
  // the outline and the two fills.
  QImage img(41, 41, QImage::Format_RGB32);
  img.fill(QColor(0, 0, 0));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Red: coverage 255, green: the grey shown.
  p.setPen(QPen(QColor(255, 60, 0), 1.2));
  p.setBrush(QColor(255, 200, 0));
  QPainterPath back;
  back.moveTo(5, 11);
  back.lineTo(16, 11);
  back.lineTo(19, 14);
  back.lineTo(36, 14);
  back.lineTo(36, 32);
  back.lineTo(5, 32);
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(QColor(255, 235, 0));
  // Open tilts the front panel out to x 40; closed covers the back with a 31 x 15 rectangle.
  if (open) {
    QPainterPath front;
    front.moveTo(5, 32);
    front.lineTo(10, 19);
    front.lineTo(40, 19);
    front.lineTo(36, 32);
    front.closeSubpath();
    p.drawPath(front);
  } else {
    p.drawRect(QRectF(5, 17, 31, 15));
  }
  p.end();
  FromQImage(img, dst);
}

}  // namespace

void MakeLayerIcons(std::array<CImage32, 7>* kinds, std::array<CImage32, 2>* pins, CImage32* draft,
                    CImage32* lock, CImage32* clip, std::array<CImage32, 2>* folders) {
  Kind(&(*kinds)[0], QColor(220, 90, 60), 0);    // 32-bit
  Kind(&(*kinds)[1], QColor(130, 130, 130), 0);  // 8-bit
  Kind(&(*kinds)[2], QColor(20, 20, 20), 0);     // 1-bit
  Kind(&(*kinds)[3], QColor(60, 140, 70), 4);    // vector
  Kind(&(*kinds)[4], QColor(90, 90, 200), 1);    // mask
  Kind(&(*kinds)[5], QColor(90, 90, 200), 2);    // inverted mask
  Kind(&(*kinds)[6], QColor(150, 80, 170), 3);   // text
  Pin(&(*pins)[0], true);
  Pin(&(*pins)[1], false);

  QImage d(12, 12, QImage::Format_ARGB32);
  d.fill(Qt::transparent);
  {
    QPainter p(&d);
    p.setPen(QColor(200, 60, 60));
    p.setBrush(QColor(255, 220, 220));
    p.drawRect(0, 0, 11, 11);
    p.drawLine(3, 3, 8, 8);
    p.drawLine(8, 3, 3, 8);
  }
  FromQImage(d, draft);

  QImage l(9, 14, QImage::Format_RGB32);
  // The fill (0, 0, 255) becomes the word 0xFF0000FF, the lock's transparent colour, so only the
  // shackle and body show.
  l.fill(QColor(0, 0, 255));
  {
    QPainter p(&l);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::NoBrush);
    p.drawArc(1, 0, 6, 9, 0, 180 * 16);
    p.drawLine(1, 4, 1, 6);
    p.drawLine(7, 4, 7, 6);
    p.fillRect(0, 6, 9, 8, QColor(230, 180, 40));
  }
  FromQImage(l, lock);

  QImage c(9, 10, QImage::Format_RGB32);
  c.fill(Qt::white);
  {
    QPainter p(&c);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.drawLine(2, 0, 2, 6);
    p.drawLine(2, 6, 7, 6);
    p.drawLine(5, 4, 7, 6);
    p.drawLine(5, 8, 7, 6);
  }
  FromQImage(c, clip);

  // Index 0 is the open folder and 1 the closed one; each is keyed right after it is drawn.
  for (int i = 0; i < 2; ++i) {
    Folder(&(*folders)[static_cast<size_t>(i)], i == 0);
    MakeAlphaImage((*folders)[static_cast<size_t>(i)]);
  }
}

}  // namespace sarn
