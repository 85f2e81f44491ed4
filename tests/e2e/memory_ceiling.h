#pragma once
// What the runs of the real program under an address-space ceiling share: whether
// the program can take a ceiling at all, starting it under one on File > New's A4
// page, and waiting out a command and the message it gave.

#include <sys/resource.h>

#include <QImage>
#include <QString>

#include "e2e_driver.h"

namespace sarn::e2e {

// A4 at 600 dpi.
constexpr int kPageWidth = 4961;
constexpr int kPageHeight = 7016;

// Why a scenario under a ceiling skips on a sanitized program.
inline constexpr const char* kSanitizedSkip =
    "AddressSanitizer reserves terabytes of address space for its shadow: a sanitized program cannot start "
    "under an address-space ceiling; this scenario runs on a build without it (or with TAVRIK_E2E_APP naming "
    "one)";

// Whether the program under test is built with AddressSanitizer, which reserves
// terabytes of address space for its shadow memory at start: such a program cannot
// run under any ceiling of a real machine's size.
bool ProgramSanitized();

// English, and File > New's page: A4 at 600 dpi, 32-bit, on white paper; a
// selection shown by its colour alone, since moving ants would keep the page from
// settling.
bool WriteA4Config(const CHome& home);

// The program's address space is held to `bytes` from its start (set in the child
// between fork and exec).
void SetCeiling(CProgram& program, rlim_t bytes);

// Starts the program under the ceiling with its standard error captured to `errors`,
// waits for its palettes (under a ceiling it starts slowly, and the menu bar takes
// no click before they have painted), activates the main window and makes File >
// New's page.
bool StartWithNewPage(CProgram& program, rlim_t ceiling, const QString& errors);

// Keys reach the main window once it is active; without a window manager a click
// activates it: one on the empty workspace below the canvas window, clear of the
// palettes down the right (the Layer palette lies under the usual (1000, 800)).
void ActivateBelowCanvas();

// A message box of the program, if one shows within `ms`: its title and text are
// not read (X gives no text), so the screenshot is what shows it. Dismissed with
// Return; true when there was one.
bool DismissMessage(const QString& shot, int ms = 4000);

// Waits out any progress window and settles the canvas.
QImage Canvas();

// Waits until the command under way has ended. The program handles events in the
// middle of a command only while its progress window shows, and tells a shortage
// from within the command: once it answers with no progress window up, the command
// is over, or its message is up already.
void CommandOver();

// The message a command that has ended gave, if any (see DismissMessage).
bool DismissCommandMessage(const QString& shot);

// The program's standard error, as captured to `path`.
QString ErrorsText(const QString& path);

}  // namespace sarn::e2e
