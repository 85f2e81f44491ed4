#pragma once
// Performs one undo or redo on a document: takes the record from the history,
// applies it, refreshes the canvas through the view and returns the refresh flags
// (TFormUpdateFlag) for the main window's dispatcher.

#include "engine/document/form_update_flag.h"
#include "platform/view_surface.h"

namespace sarn {

class CMangaEngine;
class CMangaUndo;
class IUndoView;

// mode 0 undoes one step, mode 1 redoes one; any other mode applies nothing but
// still redraws. *kind receives the applied record's kind, -1 when none was applied.
// When a record cannot be applied for lack of memory the user is told "Not enough
// memory", the document stays as it was, the step stays where it was and the result
// is 0. view may be null (no redraws).
// The document rotation (0 quarter right, 1 quarter left, 2 mirror, 3 upside down,
// 4 half turn) that undoes (redo false) or redoes a kind 40 record of the given
// rotation kind; -1 for an unknown kind.
int UndoRotateKind(int rotType, bool redo);

int UndoRedoAct(int mode, ViewWindow window, CMangaEngine* document, IUndoView* view, CMangaUndo* undo,
                int* kind);

// Takes back the step just pushed: its record is put into the document, with no redo
// kept, and the step goes from the history. For a command that recorded its step and
// then could not finish. view (may be null) gets the redraws an undo gives. False
// when no fresh step is there or it could not be applied: then the step stays, so
// that the change left on the page can still be undone.
bool TakeBackLastPush(CMangaEngine* document, IUndoView* view, CMangaUndo* undo);

}  // namespace sarn
