#include "app/shell/form_dither.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/shell/dialog_buttons.h"
#include "app/shell/dither_model.h"
#include "engine/util/system.h"

namespace sarn {

std::u16string TFormDither::Str(int id) {
  static const char16_t* const kText[] = {u"Halftone", u"50% Criteria", u"Order (4x4 Dither)",
                                          u"Horizontal Line (4x4 Dither)", u"Vertical Line (4x4 Dither)"};
  return (id >= 0 && id < 5) ? kText[id] : u"";
}

TFormDither::TFormDither(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormDither"));
  setWindowTitle(QStringLiteral("Binarization Settings"));
  setModal(true);
  ComboBoxStyle = new QComboBox(this);
  ComboBoxStyle->setObjectName(QStringLiteral("ComboBoxStyle"));
  for (int i = 0; i < 5; ++i) ComboBoxStyle->addItem(QString::fromStdU16String(Str(i)));
  ComboBoxHalftoneLine = new QComboBox(this);
  ComboBoxHalftoneLine->setObjectName(QStringLiteral("ComboBoxHalftoneLine"));
  ComboBoxHalftoneLine->setEditable(true);
  ComboBoxHalftoneLine->setCompleter(nullptr);
  for (const char* n : {"80", "70", "60", "50", "40", "30", "20", "10"})
    ComboBoxHalftoneLine->addItem(QString::fromLatin1(n));
  ComboBoxHalftoneLine->setCurrentText(QStringLiteral("60"));
  LabelLine = new QLabel(QStringLiteral("Lines"), this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Style"), this), 0, 0);
  grid->addWidget(ComboBoxStyle, 0, 1);
  grid->addWidget(LabelLine, 1, 0);
  grid->addWidget(ComboBoxHalftoneLine, 1, 1);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  StatusBar->showMessage(QStringLiteral("Apply to Gradient,Pattern"));
  box->addWidget(StatusBar);
  ComboBoxStyle->setCurrentIndex(0);
  connect(ComboBoxStyle, &QComboBox::currentIndexChanged, this, [this] { StyleChanged(); });
}

void TFormDither::StyleChanged() {
  const bool lines = DitherLinesEnabled(ComboBoxStyle->currentIndex());
  ComboBoxHalftoneLine->setEnabled(lines);
  LabelLine->setEnabled(lines);
}

bool TFormDither::DitherUpdate(CDither* dither, int documentDpi, bool force) {
  const int style = ComboBoxStyle->currentIndex();
  CursorHandle cursor = BeginWaitCursor();
  const bool changed = sarn::DitherUpdate(dither, style, documentDpi, force);
  EndWaitCursor(cursor);
  return changed;
}

}  // namespace sarn
