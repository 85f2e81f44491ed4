/*
 * Creates one QAction per brush command, owned by the main form and added to it under its object
 * name. Each action's trigger calls the matching brush step on the form's palette links.
 */
#include "app/shell/main_form_brush.h"

#include <QAction>

#include <functional>

#include "app/shell/main_form.h"

namespace sarn {

void ConnectBrushCommands(TMainForm& form) {
  TMainForm* f = &form;
  const std::pair<const char*, std::function<void(CPaletteLinks&)>> actions[] = {
      {"ActionBrushPrev", [](CPaletteLinks& p) { p.BrushPrev(); }},
      {"ActionBrushNext", [](CPaletteLinks& p) { p.BrushNext(); }},
      {"ActionBrushLarge", [](CPaletteLinks& p) { p.BrushLarge(); }},
      {"ActionBrushSmall", [](CPaletteLinks& p) { p.BrushSmall(); }},
  };
  for (const auto& [name, run] : actions) {
    auto* action = new QAction(&form);
    action->setObjectName(QString::fromLatin1(name));
    form.addAction(action);
    // The lambda copies its own run, so the actions array may go out of scope when this function
    // returns.
    QObject::connect(action, &QAction::triggered, &form, [f, run = run] { run(f->Palettes()); });
  }
}

}  // namespace sarn
