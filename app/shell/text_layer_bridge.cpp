#include "app/shell/text_layer_bridge.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>

#include "app/l10n/translate/caption_tables.h"
#include "app/objects/form_object.h"
#include "app/objects/form_object_text.h"
#include "app/objects/object_prop_dispatch.h"
#include "app/palettes/palette_host.h"
#include "engine/util/font_list.h"
#include "engine/util/manga_string.h"

namespace sarn {
namespace {

// The dialog's own caption in the language of the run: the object roads leave
// theirs ("Add Text Object", ...) behind, which would misname a text layer.
QString TextDialogCaption() {
  const TCaptionTable table = ObjectTextCaptions();
  for (size_t i = 0; i < table.count; ++i) {
    const TCaptionRow& row = table.rows[i];
    if (row.prop != TCaptionProp::Caption || std::strcmp(row.component, "FormObjectText") != 0) continue;
    if (SLocale() == 1) return QString::fromUtf16(row.english);
    if (SLocale() == 2) return QString::fromUtf16(row.chinese);
  }
  return QStringLiteral("テキスト");
}

}  // namespace

TFormObjectText* CTextLayerBridge::Dialog() const { return objects_ ? objects_->Dialogs().Text : nullptr; }

void CTextLayerBridge::Prepare(const CMangaLayer& layer) {
  TFormObjectText* d = Dialog();
  if (!d) return;
  if (CFontList* fonts = host_ ? host_->Fonts() : nullptr) d->UpdateFontList(*fonts);
  d->GetStyle(&layer);
  // An edit of several text objects hides the text and turns the preview off.
  d->Memo->show();
  d->CheckBoxPreview->setEnabled(true);
  d->CheckBoxPreview->setChecked(true);
  d->SpeedButton->setEnabled(d->EnabledRecentFont());
  d->setWindowTitle(TextDialogCaption());
}

bool CTextLayerBridge::Run() {
  TFormObjectText* d = Dialog();
  if (!d) return false;
  d->Timer->start();
  const bool ok = RunObjectDialog(*d);
  d->Timer->stop();
  return ok;
}

void CTextLayerBridge::Apply(CMangaLayer* layer) {
  if (TFormObjectText* d = Dialog()) d->SetStyle(layer, true);
}

}  // namespace sarn
