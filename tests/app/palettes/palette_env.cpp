/*
 * Supplies the one QApplication that all palette tests share, and builds the canvas window behind
 * CCanvas.
 */
#include "tests/app/palettes/palette_env.h"

#include "engine/document/manga_engine.h"

namespace sarn::test {

QApplication& PaletteApp() {
  // The shell's tests, which also run palettes, may have made the application.
  if (auto* made = qobject_cast<QApplication*>(QCoreApplication::instance())) return *made;
  // Qt requires argc and argv to outlive the QApplication, hence the statics. The application is
  // never deleted, so it lasts until the process ends.
  static int argc = 1;
  static char name[] = "tests_app_palettes";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

CCanvas::CCanvas(CMangaSystem* system, int w, int h) {
  PaletteApp();
  area->resize(800, 600);
  area->show();
  child = new CPreviewChild(system);
  // The engine keeps a pointer to align, so the CCanvas must outlive the document. Once SetCore is
  // called, the document belongs to the child.
  auto doc = std::make_unique<CMangaEngine>(&align, system);
  doc->Initialize(w, h, kLayer32bpp);
  doc->UpdateCopy();
  child->SetCore(std::move(doc));
  area->addSubWindow(child);
  child->show();
  // Processing events lets the show and the sub-window placement take effect before a test reads
  // the window.
  QCoreApplication::processEvents();
}

}  // namespace sarn::test
