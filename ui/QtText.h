#pragma once
#include <QString>

#include "core/base/Text.h"

// The one place where the program's text meets the widgets' strings.
namespace vr {

inline QString ToQString(const Utf8& text) {
  return QString::fromUtf8(reinterpret_cast<const char*>(text.data()),
                           static_cast<qsizetype>(text.size()));
}
inline QString Cp1251ToQString(std::string_view text) { return ToQString(Cp1251ToUtf8(text)); }
inline Cp1251 QStringToCp1251(const QString& text) {
  const QByteArray u = text.toUtf8();
  return Utf8ToCp1251(Utf8(reinterpret_cast<const char8_t*>(u.constData()),
                           static_cast<size_t>(u.size())));
}
// Paths stay in this machine's own bytes.
inline QString PathToQString(const std::string& path) { return QString::fromLocal8Bit(path); }
inline std::string QStringToPath(const QString& path) { return path.toLocal8Bit().toStdString(); }

}  // namespace vr
