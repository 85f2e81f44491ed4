#include "platform/qt/qt_text_render.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

namespace sarn {

CQtTextRenderer::~CQtTextRenderer() {
  if (installed_) SetTextRenderer(nullptr);
}

void CQtTextRenderer::Install() {
  SetTextRenderer(this);
  installed_ = true;
}

bool CQtTextRenderer::DrawString(const TTextTarget& target, int x, int y, const std::u16string& text,
                                 const TTextStyle& style) {
  // Fonts need the application object; without one nothing is drawn.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  if (!target.bits || target.width <= 0 || target.height <= 0 || target.stride < target.width * 4)
    return false;
  if (text.empty()) return true;
  // Blue, green, red, alpha in memory with straight alpha is ARGB32 on this platform.
  QImage image(target.bits, target.width, target.height, target.stride, QImage::Format_ARGB32);
  QPainter painter(&image);
  QFont font = QGuiApplication::font();
  font.setPixelSize(style.size > 0 ? style.size : 12);
  font.setBold(style.bold);
  painter.setFont(font);
  painter.setPen(QColor::fromRgba(style.colour));
  const QFontMetrics metrics(font);
  painter.drawText(x, y + metrics.ascent(),
                   QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
  return true;
}

}  // namespace sarn
