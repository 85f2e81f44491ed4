/*
 * Builds the about dialog from a picture painted at run time, a clickable home-page link, an OK
 * button and a status bar with the version text. AboutArtLayout gives the panel frames and the
 * title band, Artwork paints them over a gradient, and TitleFont picks a title size that fits the
 * band. A fixed size constraint makes the dialog exactly as large as its contents. The build must
 * define TAVRIK_VERSION, or compiling stops.
 */
#include "app/shell/about_box.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#ifndef TAVRIK_VERSION
#error "TAVRIK_VERSION comes from the build (the project's version)"
#endif

namespace sarn {

namespace {

constexpr char kHomePage[] = "https://tavrik.example.org/";
constexpr int kArtWidth = 300;
constexpr int kArtHeight = 200;

// The largest bold font, up to 26 points, whose text fits the band with room to spare.
QFont TitleFont(const QFont& base, const QString& text, const QRect& band) {
  QFont font = base;
  font.setBold(true);
  // The size steps down from 26 points. If nothing fits, the loop ends with the font at 7 points.
  for (int size = 26; size > 6; --size) {
    font.setPointSize(size);
    const QRect box = QFontMetrics(font).tightBoundingRect(text);
    // The margins are 16 pixels across and 8 down: in the 268 x 46 band the text's tight box may
    // be at most 252 x 38.
    if (box.width() <= band.width() - 16 && box.height() <= band.height() - 8) break;
  }
  return font;
}

// The artwork: drawn rather than stored, so that no binary sits in the sources.
QPixmap Artwork() {
  const TAboutArtLayout layout = AboutArtLayout();
  // The gradient fill below covers the whole pixmap, so its initial contents never show.
  QPixmap pixmap(kArtWidth, kArtHeight);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient g(0, 0, kArtWidth, kArtHeight);
  g.setColorAt(0, QColor(250, 250, 245));
  g.setColorAt(1, QColor(200, 210, 230));
  p.fillRect(pixmap.rect(), g);
  p.setPen(QPen(QColor(40, 40, 60), layout.frameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  // The panels are white at alpha 150, so the gradient shows through them.
  p.setBrush(QColor(255, 255, 255, 150));
  for (const QRect& panel : layout.panels) p.drawRect(panel);
  const QString title = QStringLiteral("tavrik+");
  // The painter's current font is the base that TitleFont makes bold and resizes.
  p.setFont(TitleFont(p.font(), title, layout.titleBand));
  p.setPen(QColor(40, 40, 60));
  p.drawText(layout.titleBand, Qt::AlignCenter, title);
  return pixmap;
}

}  // namespace

TAboutArtLayout AboutArtLayout() {
  TAboutArtLayout layout;
  // A comic page in small: one tall panel and two stacked beside it, the title
  // below them.
  layout.panels = {QRect(16, 14, 128, 118), QRect(156, 14, 128, 53), QRect(156, 79, 128, 53)};
  layout.titleBand = QRect(16, 142, 268, 46);
  return layout;
}

QString ProgramVersionText() {
  // TAVRIK_VERSION must expand to a narrow string literal for fromLatin1.
  return QStringLiteral("tavrik+ version ") + QString::fromLatin1(TAVRIK_VERSION);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About"));
  Image1 = new QLabel(this);
  Image1->setPixmap(Artwork());
  Image1->setFixedSize(kArtWidth, kArtHeight);
  Image1->setScaledContents(true);
  LabelURL = new QLabel(this);
  LabelURL->setCursor(Qt::PointingHandCursor);
  LabelURL->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // Both %1 markers take the same argument, so the link's target and its visible text match.
  LabelURL->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(kHomePage)));
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  StatusBar->showMessage(ProgramVersionText());
  BitBtn1 = new QPushButton(tr("OK"), this);
  // As the default button, OK is triggered by Enter.
  BitBtn1->setDefault(true);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(4, 0, 4, 0);
  // A stretch of 1 gives the link all spare width and pushes the button to the right edge.
  row->addWidget(LabelURL, 1);
  row->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->setSpacing(6);
  layout->addWidget(Image1, 0, Qt::AlignHCenter);
  layout->addLayout(row);
  layout->addWidget(StatusBar);
  // The box is as large as its contents, about the 309 x 268 it was designed at.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(LabelURL, &QLabel::linkActivated, this, [](const QString& link) {
    // The wait cursor is set before openUrl and taken off again after it, so it shows only while
    // the call runs.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QDesktopServices::openUrl(QUrl(link));
    QGuiApplication::restoreOverrideCursor();
  });
}

}  // namespace sarn
