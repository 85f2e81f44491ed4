#pragma once
// The tool cursors: the number a tool asks for, the screen cursor it stands for, and
// the QCursor shown. Our own cursors are small pictures kept in the resources under
// ":/cursors/<NAME>.png"; the system ones are Qt's.

#include <QCursor>
#include <QString>

namespace sarn {

// Screen cursors of the platform that are not pictures of ours.
constexpr int kScreenArrow = 0;
constexpr int kScreenIBeam = -4;
constexpr int kScreenWait = -11;
constexpr int kScreenNo = -18;

// The screen cursor of a tool cursor; 0 (the arrow) for a value with no row.
int ScreenCursorOf(int toolCursor);
// The resource name of a screen cursor of ours ("BRUSH"); empty for a system cursor
// or an unknown number.
QString ScreenCursorName(int screenCursor);
// The cursor to show; unknown numbers and missing pictures give the arrow.
QCursor ScreenCursor(int screenCursor);

}  // namespace sarn
