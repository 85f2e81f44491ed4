#include "app/layers/layer_cursor.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "app/canvas/tool_cursor.h"
#include "tests/app/palettes/palette_env.h"

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"

namespace sarn::test {
namespace {

TEST(LayerCursor, ByRowAndKeys) {
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc(&align, &system);
  ASSERT_TRUE(doc.Initialize(64, 64, kLayer32bpp));
  int index = -1;
  for (int i = 0; i < 4; ++i) {
    doc.SetActive(doc.layers.Count() - 1);
    doc.AddLayer32(&index, false, false);
  }
  doc.LayerAt(1)->clipping = true;
  doc.LayerAt(2)->masking = true;
  doc.LayerAt(3)->type = kLayerVector;
  doc.LayerAt(3)->group = 1;
  doc.SetActive(4);
  struct TCase {
    int index;
    bool ctrl, shift, alt;
    int id;
  };
  const TCase cases[] = {
      {0, true, false, false, 21},
      {0, true, true, false, 22},
      {3, true, false, false, kCursorNo},
      {0, false, false, true, kCursorNo},  // the lowest layer is not clippable
      {1, false, false, true, 61},
      {2, false, false, true, kCursorNo},
      {4, false, false, true, 60},
      {0, false, true, true, kCursorNo},  // nor maskable
      {2, false, true, true, 63},
      {1, false, true, true, kCursorNo},
      {4, false, true, true, 62},
      {4, false, true, false, kCursorNo},  // linking the active layer
      {3, false, true, false, 65},
      {0, false, true, false, 64},
      {0, false, false, false, kCursorArrow},
      {-1, true, false, false, kCursorArrow},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(LayerCursorId(&doc, c.index, c.ctrl, c.shift, c.alt), c.id)
        << c.index << " ctrl " << c.ctrl << " shift " << c.shift << " alt " << c.alt;
}

// The list's cursors are pictures of the application's cursor table, pointing with
// their top-left tip; the no-entry and default cursors are the system's.
TEST(LayerCursor, PicturesOfTheCursorTable) {
  PaletteApp();
  for (const int id : {21, 22, 60, 61, 62, 63, 64, 65}) {
    SCOPED_TRACE(id);
    const QCursor cursor = LayerCursor(id);
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(2, 2));
    const QImage picture = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(32, 32));
    EXPECT_FALSE(ScreenCursorName(id).isEmpty());
    EXPECT_EQ(picture, QImage(QStringLiteral(":/cursors/%1.png").arg(ScreenCursorName(id)))
                           .convertToFormat(QImage::Format_ARGB32));
    // Black ink at the tip, where the cursor acts.
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0, 0, 0));
  }
  // Each pair differs: the cursor tells on from off.
  for (const int id : {21, 60, 62, 64})
    EXPECT_NE(LayerCursor(id).pixmap().toImage(), LayerCursor(id + 1).pixmap().toImage()) << id;
  EXPECT_EQ(LayerCursor(kCursorNo).shape(), Qt::ForbiddenCursor);
  EXPECT_EQ(LayerCursor(kCursorArrow).shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace sarn::test
