// The object palette's caption translator: its caption and its two menus.
#include "app/l10n/translate/translators.h"
#include "app/l10n/translate/window_translation.h"

namespace sarn {

namespace {

constexpr TCaptionProp Caption = TCaptionProp::Caption;

// The caption follows what the palette shows at its next refresh.
const TCaptionRow kObject[] = {
    {"FormObject", Caption, u"Layer Information", u"图层信息"},
    {"ObjectItem", Caption, u"&Object", u"对象(&O)"},
    {"SelectItem", Caption, u"&Select", u"选择(&S)"},
};

}  // namespace

void TranslateObject() { TranslateRegisteredWindow("FormObject", CaptionTable(kObject)); }

}  // namespace sarn
