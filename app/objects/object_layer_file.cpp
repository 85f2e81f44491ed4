// The object palette's exchange of a vector layer's objects with an .rvl file.

#include <QFileDialog>

#include "app/canvas/mdi_child.h"
#include "app/l10n/main_str.h"
#include "app/l10n/object_str.h"
#include "app/objects/form_object.h"
#include "app/objects/object_commands.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_links.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/files/rvl_file.h"
#include "engine/ops/object_commands.h"
#include "engine/util/system.h"

namespace sarn {
namespace {

// Brings objects from an .rvl file into the active vector layer and writes that layer's objects
// out to one. The click handlers get a path from the chooseOpenFile or chooseSaveFile callbacks
// when they are set, and from a Qt file dialog otherwise, then pass it to ImportRVL or ExportRVL.
// An empty path ends the call. Both path-taking methods first need VectorCanvas to find a canvas
// and a vector layer. They run the engine work under a wait cursor and report a failure with a
// message that ends in the path. After an import the canvas, the layer and navigator palettes and
// the palette itself are resized or updated.
const QString kFilter = QStringLiteral("RVL (*.rvl)");

}  // namespace

void CObjectCommands::ObjectImportFileItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return;
  const std::u16string path = chooseOpenFile
                                  ? chooseOpenFile(kFilter)
                                  : QFileDialog::getOpenFileName(form_, QString(), QString(), kFilter).toStdU16String();
  if (!path.empty()) ImportRVL(path);
}

bool CObjectCommands::ImportRVL(const std::u16string& path) {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return false;
  const CursorHandle cursor = BeginWaitCursor();
  // The child's undo stack goes to the import. The host's font list goes only when the palette has
  // a host; without one the import gets null.
  const bool ok = ObjectImportLayer(c->Engine(), &c->undo, path, form_->Host() ? form_->Host()->Fonts() : nullptr);
  EndWaitCursor(cursor);
  if (!ok) {
    Tell(ObjectStr(5) + u"\n\n" + path);
    return false;
  }
  c->UpdateView();
  if (form_->Links()) {
    form_->Links()->LayerFormResize();
    form_->Links()->NaviFormResize();
  }
  form_->FormResize();
  return true;
}

bool CObjectCommands::ExportRVL() {
  std::u16string path;
  if (chooseSaveFile) {
    path = chooseSaveFile(kFilter);
  } else {
    QFileDialog dialog(form_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(kFilter);
    dialog.setDefaultSuffix(QStringLiteral("rvl"));
    // Setting DontConfirmOverwrite to false keeps Qt's question before an existing file is
    // replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = dialog.selectedFiles().first().toStdU16String();
  }
  if (path.empty()) return false;
  return ExportRVL(path);
}

bool CObjectCommands::ExportRVL(const std::u16string& path) {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return false;
  const CMangaEngine* doc = c->Engine();
  const CursorHandle cursor = BeginWaitCursor();
  const bool ok = SaveVectorLayer(doc->width, doc->height, layer, path);
  EndWaitCursor(cursor);
  if (!ok) Tell(MainStr(46) + u"\n\n" + path);
  return ok;
}

}  // namespace sarn
