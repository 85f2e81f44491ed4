#pragma once
// Gives a control the component name its window's translator looks it up by.

#include <QObject>
#include <QString>

namespace sarn {

template <class T>
T* Named(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

}  // namespace sarn
