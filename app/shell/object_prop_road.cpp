/*
 * Hands the object palette its two dialog hooks: the levels filter, and a binarisation dialog that
 * reads and writes the document system's shared dither. ObjectBinarize takes the dialog runner as
 * a parameter, so the dialog can be run by anything that returns true for OK.
 */
#include "app/shell/object_prop_road.h"

#include <QComboBox>

#include "app/filters/form_filter_level.h"
#include "app/objects/object_prop_dispatch.h"
#include "app/shell/form_dither.h"
#include "app/shell/main_form_document.h"
#include "app/shell/shell_dialogs.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/draw/dither.h"

namespace sarn {

bool ObjectBinarize(TFormDither* form, CMangaEngine* document, const std::function<bool(QDialog&)>& run) {
  // A missing form, document or system does nothing and counts as cancelled.
  if (!form || !document || !document->system) return false;
  CDither& dither = document->system->dither;
  // The style combo's index is taken as the dither type's value.
  form->ComboBoxStyle->setCurrentIndex(static_cast<int>(dither.type));
  form->ComboBoxHalftoneLine->setCurrentText(QString::number(dither.lpi));
  if (!run(*form)) return false;
  bool number = false;
  // Trimmed text such as " 85 " becomes 85; text that is not a number keeps the old line count.
  const int lines = form->ComboBoxHalftoneLine->currentText().trimmed().toInt(&number);
  if (number) dither.SetHalftoneInfo(lines, document->dpi);
  // The dither is rebuilt after every OK, including when the line count text was not a number.
  form->DitherUpdate(&dither, document->dpi, true);
  return true;
}

void InstallObjectPropRoad() {
  ObjectPropHooks().levels = [](int preset) { FilterLevelExecute(preset); };
  ObjectPropHooks().binarize = [](CMangaEngine* document) {
    ObjectBinarize(FormDither(), document, [](QDialog& d) { return RunDialog(d); });
  };
}

}  // namespace sarn
