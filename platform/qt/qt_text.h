#pragma once
// The engine's UTF-16 strings to and from Qt's, for captions, fields and messages.

#include <QString>
#include <string>

namespace sarn {

inline QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }
inline std::u16string U(const QString& s) { return s.toStdU16String(); }

}  // namespace sarn
