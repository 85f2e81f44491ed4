#pragma once
// Watches one command on a document for memory that runs out. When it ran out, the
// steps the command recorded are taken back, their records put into the document, so
// that the document is as it was and its history holds no half-made step; the caller
// then tells the user (Watch().Text()).

#include "engine/document/manga_undo.h"
#include "engine/util/memory_shortage.h"

namespace sarn {

class CMangaEngine;
class IUndoView;

// Runs one push onto undo (may be null); when memory ran short on the way, the
// half-made step goes again and false comes back, before the caller changes anything.
template <class F>
bool PushedWhole(CMangaUndo* undo, F&& push) {
  if (!undo) return true;
  const CMemoryWatch watch;
  const int changes = undo->changeCount;
  push(*undo);
  if (!watch.Short()) return true;
  if (undo->changeCount != changes) undo->WithdrawLastPush();
  return false;
}

// Makes edit's result on a copy of image, leaving image as it is; false when the copy
// or the edit ran short. The command then pushes its record (PushedWhole) and only
// then takes the result with a Swap, which allocates nothing.
template <class T, class Edit>
bool EditedAside(const T& image, T& out, Edit&& edit) {
  const CMemoryWatch watch;
  ShortageSafe([&] {
    if (out.Copy(image)) edit(out);
    return true;
  });
  return !watch.Short();
}

// A command that changes one image, whole or not at all: its result is made aside
// (EditedAside), its record pushed (PushedWhole), and only then does the image take
// the result. False, the image as it was, when either ran short; when true, `made`
// holds the image from before.
template <class T, class Edit, class Push>
bool ChangedAside(CMangaUndo* undo, T& image, T& made, Edit&& edit, Push&& push) {
  if (!EditedAside(image, made, edit)) return false;
  if (!PushedWhole(undo, push)) return false;
  image.Swap(made);
  return true;
}

// One command's step: push records it (nothing changes when its record cannot be
// made whole), then change changes the document. When memory ran short anywhere on
// the way the step is taken back whole and false comes back; the caller tells the
// user (a CMemoryWatch of its own sees the shortage). Taking it back applies the
// record, which needs memory again wherever the change dropped tiles or layers: in
// a shortage that lasts that fails, so a change that can drop them makes its result
// aside instead (ChangedAside).
template <class Push, class Change>
bool StepWhole(CMangaEngine* document, IUndoView* view, CMangaUndo* undo, Push&& push, Change&& change);

class CMemoryRollback {
 public:
  // view (may be null) gets the redraws of the steps taken back.
  CMemoryRollback(CMangaEngine* document, IUndoView* view, CMangaUndo* undo);
  CMemoryRollback(const CMemoryRollback&) = delete;
  CMemoryRollback& operator=(const CMemoryRollback&) = delete;

  // After the command: true when memory ran short (what it recorded has gone again).
  bool RolledBack();
  const CMemoryWatch& Watch() const { return watch_; }

 private:
  CMangaEngine* document_;
  IUndoView* view_;
  CMangaUndo* undo_;
  int64_t pushes_;
  CMemoryWatch watch_;
};

template <class Push, class Change>
bool StepWhole(CMangaEngine* document, IUndoView* view, CMangaUndo* undo, Push&& push, Change&& change) {
  CMemoryRollback rollback(document, view, undo);
  if (!PushedWhole(undo, push)) return false;
  ShortageSafe([&] {
    change();
    return true;
  });
  return !rollback.RolledBack();
}

}  // namespace sarn
