/*
 * Builds number edits that have a name, a fixed width and input methods turned off. Finds the
 * current object of the active layer on the active canvas and, when asked, reports that canvas
 * through child.
 */
#include "app/objects/object_dialog_parts.h"

#include <QLineEdit>

#include "app/canvas/mdi_child.h"
#include "app/palettes/palette_host.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"

namespace sarn {

QLineEdit* NumberEdit(QWidget* parent, const char* name, const char* text, int width) {
  auto* e = NamedControl(new QLineEdit(QString::fromLatin1(text), parent), name);
  e->setAttribute(Qt::WA_InputMethodEnabled, false);
  e->setFixedWidth(width);
  return e;
}

CMangaVector* ActiveObject(IPaletteHost* host, TMDIChild** child) {
  TMDIChild* c = host ? host->AC() : nullptr;
  if (child) *child = c;
  CMangaLayer* layer = c ? c->Engine()->ActiveLayer() : nullptr;
  return layer ? layer->vectors.Current() : nullptr;
}

}  // namespace sarn
