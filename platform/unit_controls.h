#pragma once
// The two controls of a size field as the unit-size manager sees them: a text edit
// and a unit combo box. The dialog owns the real widgets; the platform layer wraps
// them (platform/qt), the engine drives them, and tests use plain fakes.

#include <string>

namespace sarn {

class IUnitEdit {
 public:
  virtual ~IUnitEdit() = default;
  // The text as typed, UTF-8, with a full stop as the decimal separator whatever
  // the user's locale (the wrapper translates it).
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

class IUnitCombo {
 public:
  virtual ~IUnitCombo() = default;
  // The selected item, -1 when none is.
  virtual int ItemIndex() const = 0;
  // Selects an item without reporting it as the user's choice.
  virtual void SetItemIndex(int index) = 0;
};

}  // namespace sarn
