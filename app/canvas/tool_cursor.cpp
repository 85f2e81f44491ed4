/*
 * Resolves a tool's cursor number in two table steps. kToolRows gives a screen cursor number; the
 * three system numbers then go straight to Qt shapes, and the rest are looked up in kScreenRows
 * for a resource picture and hot spot. Built cursors are cached by screen number for the whole
 * run, and the resources are registered once, just before the first picture is loaded.
 */
#include "app/canvas/tool_cursor.h"

#include <QHash>
#include <QPixmap>

// The resources of a static library are registered by hand.
static void InitCursorResources() { Q_INIT_RESOURCE(canvas_cursors); }

namespace sarn {
namespace {

// One tool number and the screen cursor it shows. Several tools may share a screen number: 8 and
// 62 both give 29.
struct TToolRow {
  int tool;
  int screen;
};

// Tool cursor -> screen cursor. Values not listed show the arrow.
constexpr TToolRow kToolRows[] = {
    {1, 5},    {2, 52},  {3, 57},  {4, 53},  {6, 15},  {7, 16},  {8, 29},  {10, 6},   {12, 8},  {13, 9},
    {14, 10},  {15, 12}, {16, 13}, {17, 14}, {18, 11}, {19, 17}, {20, 18}, {21, -18}, {22, 19}, {23, 20},
    {26, 66},  {27, 24}, {28, 25}, {29, 26}, {30, 27}, {31, 28}, {32, 30}, {33, 31},  {34, 32}, {35, 33},
    {36, -11}, {37, 34}, {38, 35}, {39, 36}, {40, 37}, {41, 38}, {42, 39}, {43, 40},  {44, 41}, {45, 42},
    {46, 43},  {47, 44}, {48, 45}, {49, 46}, {50, 47}, {51, 48}, {52, 49}, {53, 50},  {54, 51}, {55, 54},
    {56, 55},  {57, -4}, {58, 56}, {59, 58}, {62, 29},
};

// A picture's screen number, its resource name and its hot spot in pixels from the picture's
// top-left corner.
struct TScreenRow {
  int screen;
  const char* name;
  int hotX;
  int hotY;
};

// Our pictures (32 x 32) with the point that acts.
constexpr TScreenRow kScreenRows[] = {
    {5, "BRUSH", 2, 29},
    {6, "ERASER", 4, 27},
    {8, "SELECT", 15, 15},
    {9, "SELECTPLUS", 15, 15},
    {10, "SELECTMINUS", 15, 15},
    {11, "BUCKET", 4, 26},
    {12, "SELECTWAND", 3, 3},
    {13, "SELECTWANDPLUS", 3, 3},
    {14, "SELECTWANDMINUS", 3, 3},
    {15, "ZOOMIN", 12, 12},
    {16, "ZOOMOUT", 12, 12},
    {17, "SPOIT", 2, 29},
    {18, "RULER", 15, 15},
    {19, "STAMP", 15, 15},
    {20, "STAMPGET", 15, 15},
    {24, "BRUSHDIS", 2, 29},
    {25, "SELECTMOVE", 15, 15},
    {26, "BRUSHRULER", 2, 29},
    {27, "GRADATION", 15, 15},
    {28, "BRUSHV", 2, 29},
    {29, "MYCROSS", 15, 15},
    {30, "BRUSHSTR", 2, 29},
    {31, "MOVESELECT", 15, 15},
    {32, "MOVESELECTCOPY", 15, 15},
    {33, "LAYERACTIVE", 2, 2},
    {34, "SELECTROPE", 3, 28},
    {35, "SELECTROPEPLUS", 3, 28},
    {36, "SELECTROPEMINUS", 3, 28},
    {37, "SELECTPOLYGON", 15, 15},
    {38, "SELECTPOLYGONPLUS", 15, 15},
    {39, "SELECTPOLYGONMINUS", 15, 15},
    {40, "SELECTELLIPSE", 15, 15},
    {41, "SELECTELLIPSEPLUS", 15, 15},
    {42, "SELECTELLIPSEMINUS", 15, 15},
    {43, "PATH", 2, 2},
    {44, "PATHMOVE", 2, 2},
    {45, "PATHPLUS", 2, 2},
    {46, "PATHMINUS", 2, 2},
    {47, "PATHWIDTH", 2, 2},
    {48, "PATH2", 2, 2},
    {49, "PATHMOVE2", 2, 2},
    {50, "PATHPLUS2", 2, 2},
    {51, "PATHMINUS2", 2, 2},
    {52, "MOVE", 15, 15},
    {53, "ROT", 15, 15},
    {54, "PATHLR", 15, 15},
    {55, "PATHUD", 15, 15},
    {56, "STAMPTEX", 15, 15},
    {57, "HANDMOVE", 15, 15},
    {58, "HANDROT", 15, 15},
    {66, "MOVELINK", 15, 15},
    // The layer list's: selection from a layer, clipping, masking and linking.
    {21, "SELECTRANGE", 2, 2},
    {22, "SELECTRANGEPLUS", 2, 2},
    {60, "CLIP_ENABLE", 2, 2},
    {61, "CLIP_DISABLE", 2, 2},
    {62, "MASK_ENABLE", 2, 2},
    {63, "MASK_DISABLE", 2, 2},
    {64, "LAYERLINK_ENABLE", 2, 2},
    {65, "LAYERLINK_DISABLE", 2, 2},
};

const TScreenRow* FindScreen(int screen) {
  for (const TScreenRow& r : kScreenRows) {
    if (r.screen == screen) return &r;
  }
  return nullptr;
}

}  // namespace

// This is a linear search, and the first row with the tool number wins. Tool 21 gives -18
// (kScreenNo), and a number with no row, such as 0, gives the arrow.
int ScreenCursorOf(int toolCursor) {
  for (const TToolRow& r : kToolRows) {
    if (r.tool == toolCursor) return r.screen;
  }
  return kScreenArrow;
}

// Only numbers in kScreenRows have names, so the negative system numbers and 0 give an empty
// string.
QString ScreenCursorName(int screenCursor) {
  const TScreenRow* r = FindScreen(screenCursor);
  return r ? QString::fromLatin1(r->name) : QString();
}

QCursor ScreenCursor(int screenCursor) {
  switch (screenCursor) {
    case kScreenIBeam:
      return QCursor(Qt::IBeamCursor);
    case kScreenWait:
      return QCursor(Qt::WaitCursor);
    case kScreenNo:
      return QCursor(Qt::ForbiddenCursor);
    default:
      break;
  }
  const TScreenRow* r = FindScreen(screenCursor);
  // Numbers without a picture row, 0 among them, return the arrow without being cached.
  if (!r) return QCursor(Qt::ArrowCursor);
  // Made once per cursor and kept for the whole run: the cursors must not be torn
  // down after the application object at exit.
  static auto* made = new QHash<int, QCursor>();
  auto it = made->find(screenCursor);
  if (it != made->end()) return *it;
  // A function-local static runs its initialiser once, so the resources are registered on the
  // first picture load and never again.
  static const bool registered = (InitCursorResources(), true);
  (void)registered;
  // Screen 5, for example, loads ":/cursors/BRUSH.png" with hot spot (2, 29).
  const QPixmap picture(QStringLiteral(":/cursors/%1.png").arg(QString::fromLatin1(r->name)));
  // A missing picture is cached as the arrow too, so it is not looked for again.
  const QCursor cursor = picture.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(picture, r->hotX, r->hotY);
  made->insert(screenCursor, cursor);
  return cursor;
}

}  // namespace sarn
