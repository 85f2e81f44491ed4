#pragma once
// What the object style dialogs build alike: named controls, number edits, and the
// object their live changes go to.

#include <QString>
#include <QWidget>

class QLineEdit;

namespace sarn {

class CMangaVector;
class IPaletteHost;
class TMDIChild;

template <class T>
T* NamedControl(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// A narrow edit for numbers: the input method stays off.
QLineEdit* NumberEdit(QWidget* parent, const char* name, const char* text, int width);

// The current object of the active layer of the active canvas, and that canvas; null
// when there is none.
CMangaVector* ActiveObject(IPaletteHost* host, TMDIChild** child);

}  // namespace sarn
