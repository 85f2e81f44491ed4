// The binarisation dialog as the object palette's 1-bit panel opens it.
#include "app/shell/object_prop_road.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "app/shell/form_dither.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/draw/dither.h"
#include "tests/app/shell/app_env.h"

namespace sarn::test {
namespace {

// Runs ObjectBinarize three times on one system dither that starts at 60 lpi and 600 dpi, with a
// callback in place of the modal dialog that types a line count and returns whether the dialog was
// accepted.
TEST(ObjectPropRoad, BinarisationTakesALineCountThatIsANumberAndRebuildsTheDither) {
  App();
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine document(&align, &system);
  // The document's 300 dpi is what an accepted dialog copies into the dither.
  document.dpi = 300;
  system.dither.SetHalftoneInfo(60, 600);
  TFormDither form;
  struct Case {
    const char* typed;
    bool ok;
    int lpi;
    int dpi;
  };
  // A cancelled "85" leaves 60 and 600; an accepted "85" gives 85 lpi at the document's 300 dpi;
  // an accepted "many" is not a number, so the lpi stays 85.
  for (const Case& c : {Case{"85", false, 60, 600}, Case{"85", true, 85, 300}, Case{"many", true, 85, 300}}) {
    const bool accepted = ObjectBinarize(&form, &document, [&](QDialog&) {
      // The dialog shows the dither as it is.
      EXPECT_EQ(form.ComboBoxStyle->currentIndex(), static_cast<int>(system.dither.type));
      EXPECT_EQ(form.ComboBoxHalftoneLine->currentText(), QString::number(system.dither.lpi));
      form.ComboBoxHalftoneLine->setCurrentText(QString::fromLatin1(c.typed));
      return c.ok;
    });
    EXPECT_EQ(accepted, c.ok) << c.typed;
    EXPECT_EQ(system.dither.lpi, c.lpi) << c.typed;
    EXPECT_EQ(system.dither.dpi, c.dpi) << c.typed;
    // Each run, accepted or not, leaves the dither type as halftone.
    EXPECT_EQ(system.dither.type, kDitherHalftone);
  }
}

}  // namespace
}  // namespace sarn::test
