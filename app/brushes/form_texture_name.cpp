/*
 * Builds the pattern rename dialog and keeps its OK button in step with the typed name. SetPattern
 * splits a path into folder, bare name and extension. Each edit and each OK press runs
 * UpdateControl, which gets a problem index and shows its text in the status bar. OK accepts only
 * if the button is still enabled after that check.
 */
#include "app/brushes/form_texture_name.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/l10n/texture_name_str.h"
#include "app/l10n/translate/caption_translator.h"
#include "engine/palettes/texture_fill_model.h"
#include "engine/util/path_util.h"

namespace sarn {

TFormTextureName::TFormTextureName(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormTextureName"));
  setWindowTitle(QStringLiteral("パターン名の変更"));
  setFixedSize(300, 110);
  EditName = new QLineEdit(this);
  EditName->setObjectName(QStringLiteral("EditName"));
  EditName->setGeometry(10, 12, 200, 22);
  LabelExt = new QLabel(QStringLiteral(".xxx"), this);
  LabelExt->setObjectName(QStringLiteral("LabelExt"));
  LabelExt->setGeometry(216, 14, 74, 18);
  BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setGeometry(120, 46, 80, 26);
  BitBtnOk->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  BitBtnCancel->setGeometry(208, 46, 80, 26);
  StatusBar = new QLabel(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setGeometry(4, 88, 292, 18);
  // The check runs again on the press itself, so OK with a refused name does nothing.
  connect(BitBtnOk, &QPushButton::clicked, this, [this] {
    UpdateControl();
    if (BitBtnOk->isEnabled()) accept();
  });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(EditName, &QLineEdit::textEdited, this, [this] { UpdateControl(); });
  // Registered once its controls exist: made after the translation pass, it is
  // translated at once.
  RegisterTranslatedWindow("FormTextureName", this);
}

TFormTextureName::~TFormTextureName() {
  if (TranslatedWindow("FormTextureName") == this) RegisterTranslatedWindow("FormTextureName", nullptr);
}

std::u16string TFormTextureName::Str(int id) { return TextureNameStr(id); }

// Example: "/p/dots.png" gives folder "/p/", extension ".png" and edit text "dots". An empty path
// leaves active_ false, so OK stays disabled.
void TFormTextureName::SetPattern(const std::u16string& path) {
  folder_ = GetFileFolder(path);
  ext_ = GetFileExt(GetFileName(path));
  const std::u16string name = GetFileName(path);
  active_ = !path.empty();
  EditName->setText(QString::fromStdU16String(name.substr(0, name.size() - ext_.size())));
  LabelExt->setText(QString::fromStdU16String(ext_));
  UpdateControl();
}

void TFormTextureName::UpdateControl() {
  const std::u16string name = EditName->text().toStdU16String();
  // A negative index means no problem. With no pattern set, only filename validity is checked, and
  // a bad name reports index 0.
  const int problem = active_ ? TextureNameProblem(name, folder_, ext_) : (IsGoodFilename(name) ? -1 : 0);
  BitBtnOk->setEnabled(active_ && problem < 0);
  const QString reason = problem < 0 ? QString() : QString::fromStdU16String(Str(problem));
  // The status text is replaced only when it differs.
  if (StatusBar->text() != reason) StatusBar->setText(reason);
}

void TFormTextureName::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The name is selected when the dialog opens, so typing replaces it.
  EditName->setFocus();
  EditName->selectAll();
}

}  // namespace sarn
