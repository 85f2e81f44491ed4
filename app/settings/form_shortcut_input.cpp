#include "app/settings/form_shortcut_input.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/l10n/shortcut_input_str.h"
#include "app/settings/shortcut_key_text.h"
#include "platform/qt/named_control.h"

namespace sarn {

namespace {


QLabel* InputLabel(const char16_t* text, const char* name, QWidget* parent, int top) {
  auto* label = Named(new QLabel(QString::fromUtf16(text), parent), name);
  label->setGeometry(16, top, 317, 20);
  return label;
}

QPushButton* InputButton(const char16_t* caption, const char* name, QWidget* parent, const QRect& place) {
  auto* button = Named(new QPushButton(QString::fromUtf16(caption), parent), name);
  button->setGeometry(place);
  button->setAutoDefault(false);
  // The keys belong to the capture: the dialog keeps the focus, the buttons are
  // clicked.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// The keys that stay the dialog's own: Esc cancels, Enter confirms.
bool DialogKey(int key) { return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

std::u16string TFormShortcutInput::Str(int id) { return ShortcutInputStr(id); }
QString TFormShortcutInput::NStr(int id) { return QString::fromStdU16String(Str(id)); }

TFormShortcutInput::TFormShortcutInput(CTavrikShortcut* table, QWidget* parent) : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("TFormShortcutInput"));
  setWindowTitle(QStringLiteral("ショートカットキー設定"));
  setModal(true);
  setFixedSize(349, 172);
  setFocusPolicy(Qt::StrongFocus);

  LabelInput = InputLabel(u"ショートカットキーを入力してください", "LabelInput", this, 16);
  Label1 = InputLabel(u"", "Label1", this, 48);
  Label2 = InputLabel(u"", "Label2", this, 80);
  Label3 = InputLabel(u"", "Label3", this, 112);
  BitBtnOk = InputButton(u"OK", "BitBtnOk", this, QRect(16, 142, 105, 25));
  BitBtnOk->setDefault(true);
  BitBtnCancel = InputButton(u"キャンセル", "BitBtnCancel", this, QRect(127, 142, 98, 25));
  ButtonOver = InputButton(u"上書き", "ButtonOver", this, QRect(231, 142, 90, 25));
  ButtonOver->hide();

  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonOver, &QPushButton::clicked, this, [this] { ButtonOverClick(); });
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormShortcutInput", this);
}

TFormShortcutInput::~TFormShortcutInput() = default;

void TFormShortcutInput::FormShow() {
  KeyCount = 0;
  BitBtnOk->setEnabled(false);
  ButtonOver->hide();
  Label1->clear();
  Label2->clear();
  Label3->clear();
}

void TFormShortcutInput::FormKeyUp() { KeyCount = 0; }

void TFormShortcutInput::FormKeyDown(const std::u16string& keyText, bool ctrl, bool shift, bool alt) {
  if (KeyCount == 0) {
    Pattern.Key.clear();
    Pattern.Ctrl = Pattern.Shift = Pattern.Alt = false;
    BitBtnOk->setEnabled(false);
    ButtonOver->hide();
    Label2->clear();
    Label3->clear();
  }
  ++KeyCount;
  Pattern.Key = keyText;
  std::u16string text;
  if (ctrl) {
    text += u"Ctrl + ";
    Pattern.Ctrl = true;
  }
  if (shift) {
    text += u"Shift + ";
    Pattern.Shift = true;
  }
  if (alt) {
    text += u"Alt + ";
    Pattern.Alt = true;
  }
  Label1->setText(QString::fromStdU16String(text + keyText));
  if (keyText.empty()) {
    // Modifiers alone are no binding: nothing to confirm or take over, and no
    // verdict about a key the chord no longer holds.
    BitBtnOk->setEnabled(false);
    ButtonOver->hide();
    Label2->clear();
    Label3->clear();
    return;
  }
  CShortcutPattern found;
  if (table_ && table_->IsDuplicate(Pattern, found)) {
    Label2->setText(NStr(0));
    Label3->setText(QString::fromStdU16String(found.Category + u" -> " + found.Name));
    BitBtnOk->setEnabled(false);
    ButtonOver->show();
    return;
  }
  Label2->setText(QStringLiteral("OK"));
  Label3->clear();
  BitBtnOk->setEnabled(true);
}

void TFormShortcutInput::ButtonOverClick() {
  // Only a captured key can be taken over; without one the command would be left
  // with modifiers and no key.
  if (!table_ || Pattern.Key.empty()) return;
  CShortcutPattern found;
  if (table_->IsDuplicate(Pattern, found)) table_->Delete(found);
  table_->Overwrite(&Pattern);
  accept();
}

bool TFormShortcutInput::event(QEvent* event) {
  // Every key is the capture's, none a shortcut of another window.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QDialog::event(event);
}

void TFormShortcutInput::keyPressEvent(QKeyEvent* event) {
  if (DialogKey(event->key()) && event->modifiers() == Qt::NoModifier) {
    QDialog::keyPressEvent(event);
    return;
  }
  const Qt::KeyboardModifiers held = event->modifiers();
  // A modifier key's own press may come before the platform counts it as held.
  const bool ctrl = (held & Qt::ControlModifier) || event->key() == Qt::Key_Control;
  const bool shift = (held & Qt::ShiftModifier) || event->key() == Qt::Key_Shift;
  const bool alt = (held & Qt::AltModifier) || event->key() == Qt::Key_Alt;
  FormKeyDown(CapturedKeyText(*event), ctrl, shift, alt);
  event->accept();
}

void TFormShortcutInput::keyReleaseEvent(QKeyEvent* event) {
  // A held key repeats as press and release pairs; only a real release ends the chord.
  if (!event->isAutoRepeat()) FormKeyUp();
  event->accept();
}

void TFormShortcutInput::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
  setFocus();
}

}  // namespace sarn
