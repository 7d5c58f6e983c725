// The program's texts are 8-bit (Latin-1) bytes, as its files hold them; Qt's
// are Unicode. These two are the one place where they meet.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

inline QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters outside Latin-1 become '?'.
inline std::string Latin1Bytes(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
