/*
 * Gives the main window one action per layer command, each named after the command, whose trigger
 * runs the layer palette's command of that name for the active canvas. The list of names comes
 * from the key-binding catalogue, plus Delete.
 */
#include "app/shell/main_form_layer.h"

#include <QAction>

#include <cstring>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/settings/shortcut_catalogue.h"
#include "app/shell/main_form.h"

namespace sarn {

void ConnectLayerCommands(TMainForm& form) {
  TMainForm* f = &form;
  // Every layer command of the key-binding catalogue, and Delete, which has no key.
  std::vector<const char*> names{"ActionLayerDelete"};
  for (int i = 0; i < ShortcutCatalogueCount(); ++i) {
    const char* action = ShortcutCatalogue()[i].action;
    // 11 is the length of "ActionLayer", so this keeps every catalogue action whose name starts
    // with it.
    if (std::strncmp(action, "ActionLayer", 11) == 0) names.push_back(action);
  }
  for (const char* name : names) {
    auto* action = new QAction(&form);
    action->setObjectName(QString::fromLatin1(name));
    form.addAction(action);
    // The name is captured as a pointer, so the action finds its palette command by the same
    // string it was named with.
    QObject::connect(action, &QAction::triggered, &form, [f, name] {
      RunWatched(f->AC(), [f, name] { f->Palettes().LayerRunAction(name); });
    });
  }
}

}  // namespace sarn
