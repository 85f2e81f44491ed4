#include "engine/document/memory_rollback.h"

#include "engine/document/manga_undo.h"
#include "engine/document/undo_redo_act.h"

namespace sarn {

CMemoryRollback::CMemoryRollback(CMangaEngine* document, IUndoView* view, CMangaUndo* undo)
    : document_(document), view_(view), undo_(undo), pushes_(undo ? undo->pushCount : 0) {}

bool CMemoryRollback::RolledBack() {
  if (!watch_.Short()) return false;
  // Newest first, so that each record finds the document as it left it. Only the
  // command's own pushes go: a step it redid stays redone.
  // A step that cannot be taken back stays, change and record together, and so do the
  // steps before it.
  while (undo_ && undo_->pushCount > pushes_ && undo_->redoOffset == 0 && undo_->steps > 0) {
    if (!TakeBackLastPush(document_, view_, undo_)) break;
  }
  return true;
}

}  // namespace sarn
