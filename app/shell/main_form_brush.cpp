#include "app/shell/main_form_brush.h"

#include <QAction>
#include <QMenu>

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
    QObject::connect(action, &QAction::triggered, &form, [f, run = run] { run(f->Palettes()); });
  }
  const char* const toggles[] = {"WindowBrushItem", "WindowBrushControlItem", "WindowControlItem", "WindowUndoItem"};
  for (const char* item : toggles) {
    QAction* a = form.Item(QString::fromLatin1(item));
    if (!a) continue;
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, &form, [f, item] {
      f->Palettes().TogglePalette(item);
      f->AfterSelectMenu();
    });
  }
  if (QAction* window = form.Item(QStringLiteral("WindowItem")); window && window->menu()) {
    QObject::connect(window->menu(), &QMenu::aboutToShow, &form, [f, toggles] {
      for (const char* item : toggles) {
        QAction* a = f->Item(QString::fromLatin1(item));
        const int shown = f->Palettes().PaletteShown(item);
        if (a && shown >= 0) a->setChecked(shown == 1);
      }
    });
  }
}

}  // namespace sarn
