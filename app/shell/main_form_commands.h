#pragma once
// The menu commands of the main window built here: File (save, close, export of the
// onion-skin frames, print, printer settings, pen tablet), Edit (fill, clear, draft
// delete), Select, View, Snap, Color, Tool, Window and Help. Each takes the main window and does
// nothing without the canvas window it needs.

#include <string>

namespace sarn {

class TMainForm;

void ConnectCommands(TMainForm& form);

bool ActionFileSaveExecute(TMainForm& form);
void ActionFileCloseExecute(TMainForm& form);
// Asks for a folder (the system folder browser) and writes the frames there; false
// when nothing was written.
bool ActionFileSerialExecute(TMainForm& form);
void ActionFileTabletModeExecute(TMainForm& form, int mode);
// The strokes follow the pointer's own events while "Use Mouse Coordinates" is checked.
void SyncMouseCoordinates(TMainForm& form);

// The view orientation of the active canvas: 0 mirror, 2 upright and unmirrored, 3 and
// 4 one rotation step left and right.
void SetView(TMainForm& form, int kind);
// 0 select all, 1 deselect, 2 invert.
void DoSelect(TMainForm& form, int kind);
// The selection display mode after "Show Ants" and after "Show Color".
int SelectDisplayAfterAnts(int mode);
int SelectDisplayAfterColor(int mode);

// The paper colour of the active document from the colour picker (one undo step
// "BG Color"); false when cancelled or without a document.
bool DoBGColor(TMainForm& form);
// 0 initialise, 1 swap, 2 transparent colour off, 3 on, 4 toggled.
void DoColor(TMainForm& form, int kind);

// The temporary hide and restore of the palette windows.
void ChangeTabState(TMainForm& form);
// The hide-choice dialog; true when its choices were taken.
bool ActionWindowTabSettingsExecute(TMainForm& form);
// Asks, then puts the fixed canvas rectangle back to its default; true when done.
bool ActionWindowInitExecute(TMainForm& form);
// The active canvas window's place becomes the fixed canvas rectangle when the
// window is neither minimised nor maximised; true when it did.
bool ActionWindowCanvasFixExecute(TMainForm& form);
// The Window menu's items beyond the canvas list: the settings items and the fixed
// canvas rectangle item.
void UpdateWindowMenuCommands(TMainForm& form);

}  // namespace sarn
