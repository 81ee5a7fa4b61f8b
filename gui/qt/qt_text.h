#pragma once
// Texts between the core (8-bit strings, bytes as the files hold them) and
// the toolkit: through the local 8-bit encoding, as file names are.

#include <QString>
#include <string>

inline QString ToQt(const std::string& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string FromQt(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
