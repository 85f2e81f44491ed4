/*
 * Builds the custom layer dialog, which asks for a preset slot and a name and shows a one-line
 * summary of the layer. Prepare fills the slot list, the name and the summary before the dialog is
 * shown; Slot and Name read the choice back once it is accepted. OK accepts only a non-empty name.
 * The dialog stays registered for caption translation under its instance name for as long as it
 * exists.
 */
#include "app/layers/form_custom_layer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/l10n/translate/caption_translator.h"
#include "app/layers/layer_palette_model.h"
#include "engine/document/manga_layer.h"
#include "engine/util/manga_string.h"
#include "platform/qt/qt_text.h"

namespace sarn {

namespace {

constexpr const char* kInstance = "FormCustomLayer";


}  // namespace

// The kind word carries its own trailing space, and the mode is named by string 98 + mode. For
// example, a 32bpp layer in mode 1 gives "32bpp " + Per(alpha) + " [" + string 99 + "] ...". A
// type outside the five listed gets no kind word.
std::u16string CustomLayerStatus(const CMangaLayer& layer) {
  std::u16string kind;
  switch (layer.type) {
    case kLayer1bpp: kind = u"1bpp "; break;
    case kLayer8bpp: kind = u"8bpp "; break;
    case kLayer32bpp: kind = u"32bpp "; break;
    case kLayerVector: kind = u"Vector "; break;
    case kLayerFolder: kind = u"Folder "; break;
    default: break;
  }
  return kind + Per(layer.alpha) + u" [" + S(TMangaString(98 + layer.mode)) + u"]" + u" ...";
}

TFormCustomLayer::TFormCustomLayer(QWidget* parent) : QDialog(parent) {
  setObjectName(QString::fromLatin1(kInstance));
  setWindowTitle(QStringLiteral("カスタム設定"));
  // Fixed in size, because every control below is placed at absolute pixel coordinates within 260
  // by 111.
  setFixedSize(260, 111);
  LabelUpdate = new QLabel(QStringLiteral("保存先の指定"), this);
  LabelUpdate->setObjectName(QStringLiteral("LabelUpdate"));
  LabelUpdate->move(8, 12);
  ComboBox = new QComboBox(this);
  ComboBox->setObjectName(QStringLiteral("ComboBox"));
  ComboBox->setGeometry(92, 8, 157, 22);
  LabelName = new QLabel(QStringLiteral("名前"), this);
  LabelName->setObjectName(QStringLiteral("LabelName"));
  LabelName->move(8, 38);
  EditName = new QLineEdit(this);
  EditName->setObjectName(QStringLiteral("EditName"));
  EditName->setGeometry(92, 35, 157, 22);
  BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setGeometry(25, 62, 101, 25);
  BitBtnOk->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  BitBtnCancel->setGeometry(129, 62, 101, 25);
  StatusBar = new QLabel(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setGeometry(4, 92, 252, 17);
  // Accepts only with a name, matching the enabled state that EditNameChange keeps.
  connect(BitBtnOk, &QPushButton::clicked, this, [this] {
    if (!EditName->text().isEmpty()) accept();
  });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(EditName, &QLineEdit::textChanged, this, [this] { EditNameChange(); });
  // Registered so that the caption translator can find this dialog under kInstance; the destructor
  // undoes it.
  RegisterTranslatedWindow(kInstance, this);
}

TFormCustomLayer::~TFormCustomLayer() {
  // Unregisters only if the entry still points at this dialog, so a newer dialog registered under
  // the same name keeps its entry.
  if (TranslatedWindow(kInstance) == this) RegisterTranslatedWindow(kInstance, nullptr);
}

void TFormCustomLayer::Prepare(const CMangaLayer& layer, const TCustomLayers& presets) {
  EditName->setText(Q(layer.name));
  ComboBox->clear();
  // One row per slot, kCustomLayerSlots in all, each labelled from its preset. The first free
  // slot, as FirstFreeCustomLayer reports it, starts selected.
  for (int i = 0; i < kCustomLayerSlots; ++i) ComboBox->addItem(Q(CustomLayerListName(i, presets[size_t(i)])));
  ComboBox->setCurrentIndex(FirstFreeCustomLayer(presets));
  const QString status = Q(CustomLayerStatus(layer));
  if (StatusBar->text() != status) StatusBar->setText(status);
  // Brings OK's enabled state in line with the name just set, whether or not a textChanged signal
  // fired for it.
  EditNameChange();
}

// The row chosen in ComboBox, which is also the slot index; Qt gives -1 while the list is empty.
int TFormCustomLayer::Slot() const { return ComboBox->currentIndex(); }
std::u16string TFormCustomLayer::Name() const { return EditName->text().toStdU16String(); }

void TFormCustomLayer::EditNameChange() { BitBtnOk->setEnabled(!EditName->text().isEmpty()); }

void TFormCustomLayer::showEvent(QShowEvent* event) {
  // Focuses the name and selects all of it each time the dialog shows, so typing replaces the
  // layer's name.
  QDialog::showEvent(event);
  EditName->setFocus();
  EditName->selectAll();
}

}  // namespace sarn
