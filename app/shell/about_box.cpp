#include "app/shell/about_box.h"

#include <QDesktopServices>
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

namespace sarn {

namespace {

constexpr char kHomePage[] = "https://tavrik.example.org/";

// The artwork: drawn rather than stored, so that no binary sits in the sources.
QPixmap Artwork() {
  QPixmap pixmap(300, 200);
  QPainter p(&pixmap);
  QLinearGradient g(0, 0, 300, 200);
  g.setColorAt(0, QColor(250, 250, 245));
  g.setColorAt(1, QColor(200, 210, 230));
  p.fillRect(pixmap.rect(), g);
  p.setPen(QPen(QColor(40, 40, 60), 3));
  p.drawRect(20, 20, 120, 160);
  p.drawRect(160, 20, 120, 75);
  p.drawRect(160, 105, 120, 75);
  QFont font = p.font();
  font.setPointSize(22);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(20, 20, 120, 160), Qt::AlignCenter, QStringLiteral("tavrik+"));
  return pixmap;
}

}  // namespace

QString ProgramVersionText() { return QStringLiteral("tavrik+ version ") + QGuiApplication::applicationVersion(); }

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About"));
  resize(309, 268);
  Image1 = new QLabel(this);
  Image1->setPixmap(Artwork());
  Image1->setFixedSize(300, 200);
  Image1->setScaledContents(true);
  LabelURL = new QLabel(QString::fromLatin1(kHomePage), this);
  LabelURL->setCursor(Qt::PointingHandCursor);
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  StatusBar->showMessage(ProgramVersionText());
  BitBtn1 = new QPushButton(tr("OK"), this);
  auto* row = new QHBoxLayout;
  row->addWidget(LabelURL, 1);
  row->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Image1);
  layout->addLayout(row);
  layout->addWidget(StatusBar);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  LabelURL->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  LabelURL->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(kHomePage)));
  connect(LabelURL, &QLabel::linkActivated, this, [](const QString& link) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QDesktopServices::openUrl(QUrl(link));
    QGuiApplication::restoreOverrideCursor();
  });
}

}  // namespace sarn
