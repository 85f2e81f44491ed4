/*
 * Builds the binarization settings dialog: a style combo whose index is the style number, and an
 * editable line-count combo that StyleChanged enables only for styles where DitherLinesEnabled
 * holds. DitherUpdate passes the chosen style and the document's dpi to the free function of the
 * same name under a wait cursor.
 */
#include "app/shell/form_dither.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/l10n/dither_str.h"
#include "platform/qt/dialog_buttons.h"
#include "app/shell/dither_model.h"
#include "platform/qt/named_control.h"
#include "engine/util/system.h"

namespace sarn {

std::u16string TFormDither::Str(int id) { return DitherStr(id); }

TFormDither::TFormDither(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormDither"));
  setWindowTitle(QStringLiteral("二値化の設定"));
  setModal(true);
  ComboBoxStyle = new QComboBox(this);
  ComboBoxStyle->setObjectName(QStringLiteral("ComboBoxStyle"));
  // The first five dither strings name the styles, in the order of their index.
  for (int i = 0; i < 5; ++i) ComboBoxStyle->addItem(QString::fromStdU16String(Str(i)));
  ComboBoxHalftoneLine = new QComboBox(this);
  ComboBoxHalftoneLine->setObjectName(QStringLiteral("ComboBoxHalftoneLine"));
  ComboBoxHalftoneLine->setEditable(true);
  // No completer is set, so typed numbers are not completed from the listed ones.
  ComboBoxHalftoneLine->setCompleter(nullptr);
  for (const char* n : {"80", "70", "60", "50", "40", "30", "20", "10"})
    ComboBoxHalftoneLine->addItem(QString::fromLatin1(n));
  ComboBoxHalftoneLine->setCurrentText(QStringLiteral("60"));
  LabelLine = Named(new QLabel(QStringLiteral("線数"), this), "LabelLine");
  auto* grid = new QGridLayout;
  grid->addWidget(Named(new QLabel(QStringLiteral("スタイル"), this), "LabelStyle"), 0, 0);
  grid->addWidget(ComboBoxStyle, 0, 1);
  grid->addWidget(LabelLine, 1, 0);
  grid->addWidget(ComboBoxHalftoneLine, 1, 1);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  StatusBar = Named(new QStatusBar(this), "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  StatusBar->showMessage(QStringLiteral("グラデーション・パターンに適用"));
  box->addWidget(StatusBar);
  ComboBoxStyle->setCurrentIndex(0);
  // The connection comes after the index is set, so construction never runs StyleChanged and the
  // line-count controls start enabled.
  connect(ComboBoxStyle, &QComboBox::currentIndexChanged, this, [this] { StyleChanged(); });
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormDither", this);
}

void TFormDither::StyleChanged() {
  const bool lines = DitherLinesEnabled(ComboBoxStyle->currentIndex());
  ComboBoxHalftoneLine->setEnabled(lines);
  LabelLine->setEnabled(lines);
}

bool TFormDither::DitherUpdate(CDither* dither, int documentDpi, bool force) {
  const int style = ComboBoxStyle->currentIndex();
  CursorHandle cursor = BeginWaitCursor();
  // Qualified with sarn:: because the member of the same name would otherwise hide the free
  // function.
  const bool changed = sarn::DitherUpdate(dither, style, documentDpi, force);
  EndWaitCursor(cursor);
  return changed;
}

}  // namespace sarn
