#pragma once
// The brush-ruler presets of the active document: stored under a name from the
// ruler in use, recalled from the Snap menu (most recently stored or used first,
// at most ten). Neither is an undoable change nor marks the document modified.

namespace sarn {

class TMainForm;

// Asks for a name and stores the ruler in use as the first preset; false when there
// is no canvas or the name dialog was cancelled.
bool SaveSnap(TMainForm& form);
// Makes preset index the ruler in use and moves it to the front.
bool LoadSnap(TMainForm& form, int index);

}  // namespace sarn
