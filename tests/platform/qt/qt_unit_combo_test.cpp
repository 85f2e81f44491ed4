/*
 * Checks the unit combo helpers on a real QComboBox. AddUnitItems fills in the four units in
 * order. CQtUnitCombo selects items without emitting currentIndexChanged and maps out-of-range
 * indices to no selection. It also reads picks made on the box directly and keeps working after
 * the box is destroyed.
 */
#include "platform/qt/qt_unit_combo.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <memory>

#include "tests/platform/qt/qt_test_app.h"

namespace sarn {
namespace {

TEST(QtUnitCombo, ItemsInUnitOrder) {
  QtTestApp();
  QComboBox box;
  AddUnitItems(&box);
  ASSERT_EQ(box.count(), 4);
  const char* texts[] = {"pixel", "cm", "inch", "%"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(box.itemText(i).toStdString(), texts[i]) << i;
  // A null box must be ignored.
  AddUnitItems(nullptr);
}

TEST(QtUnitCombo, SelectsQuietly) {
  QtTestApp();
  auto box = std::make_unique<QComboBox>();
  AddUnitItems(box.get());
  CQtUnitCombo combo(box.get());
  int changed = 0;
  QObject::connect(box.get(), &QComboBox::currentIndexChanged, [&changed] { ++changed; });

  struct Case {
    int set, index;
  };
  // Each case pairs the index set with the index then read. 7 is past the four items and -1 clears
  // the selection; both read back as -1.
  const Case cases[] = {{2, 2}, {3, 3}, {0, 0}, {7, -1}, {1, 1}, {-1, -1}};
  for (const auto& c : cases) {
    combo.SetItemIndex(c.set);
    EXPECT_EQ(combo.ItemIndex(), c.index) << c.set;
    EXPECT_EQ(box->currentIndex(), c.index) << c.set;
  }
  EXPECT_EQ(changed, 0);  // never reported as a selection

  box->setCurrentIndex(3);  // as the user's pick would
  EXPECT_EQ(combo.ItemIndex(), 3);

  box.reset();
  // The combo notices the box's destruction: reads give -1, and the set below does nothing.
  EXPECT_EQ(combo.ItemIndex(), -1);
  combo.SetItemIndex(1);
}

}  // namespace
}  // namespace sarn
