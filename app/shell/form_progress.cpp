/*
 * Builds the fixed-size, non-modal, stay-on-top progress window and links its CProgressState to
 * the controls. Initialize resets the state against the current tick. Cancel and Escape only set
 * the state's cancel flag. ShowState copies the bar position and the text onto the widgets.
 */
#include "app/shell/form_progress.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "engine/util/tick.h"

namespace sarn {

TFormProgress::TFormProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TFormProgress"));
  setFixedSize(319, 56);
  setModal(false);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  ProgressBar->setGeometry(8, 12, 209, 17);

  StatusBar = new QLabel(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setFrameShape(QFrame::StyledPanel);
  // The status label fills the bottom 19 pixels of the 56-pixel window, starting at y = 56 - 19 =
  // 37.
  StatusBar->setGeometry(0, 56 - 19, 319, 19);

  BitBtnCancel = new QPushButton(this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  BitBtnCancel->setGeometry(228, 8, 85, 25);
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] { BitBtnCancelClick(); });
  setWindowTitle(QStringLiteral("処理中です..."));
  BitBtnCancel->setText(QStringLiteral("中断"));
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormProgress", this);
}

TFormProgress::~TFormProgress() = default;

void TFormProgress::Initialize() { state.Initialize(NTick()); }

// This only marks the request; the window stays up and nothing is stopped here.
void TFormProgress::BitBtnCancelClick() { state.cancel = 1; }

void TFormProgress::reject() {
  // Escape goes through the same click, so a hidden or disabled Cancel makes Escape do nothing and
  // keeps the dialog open.
  if (BitBtnCancel->isVisible() && BitBtnCancel->isEnabled()) BitBtnCancel->click();
}

void TFormProgress::ShowState() {
  // Out-of-range positions are clamped: 130 shows a full bar and -5 an empty one.
  ProgressBar->setValue(std::clamp(state.barPosition, 0, 100));
  const QString text = QString::fromStdU16String(state.text);
  if (StatusBar->text() != text) StatusBar->setText(text);
}

}  // namespace sarn
