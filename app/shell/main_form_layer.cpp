#include "app/shell/main_form_layer.h"

#include <QAction>

#include "app/canvas/mdi_child.h"
#include "app/shell/main_form.h"

namespace sarn {

void ConnectLayerCommands(TMainForm& form) {
  TMainForm* f = &form;
  static const char* const kActions[] = {
      "ActionLayerMergeDown", "ActionLayerMergeFolder", "ActionLayerDup",        "ActionLayerRaster",
      "ActionLayerMask",      "ActionLayerMaskInv",     "ActionLayerFore2Layer", "ActionLayerLayer2Fore",
  };
  for (const char* name : kActions) {
    auto* action = new QAction(&form);
    action->setObjectName(QString::fromLatin1(name));
    form.addAction(action);
    QObject::connect(action, &QAction::triggered, &form, [f, name] {
      RunWatched(f->AC(), [f, name] { f->Palettes().LayerRunAction(name); });
    });
  }
}

}  // namespace sarn
