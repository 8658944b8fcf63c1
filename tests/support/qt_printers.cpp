/*
 * Turns Qt texts, byte arrays, string lists and variants into the readable forms gtest shows for
 * failing values. Every printer ends in Quoted, and the printers differ only in whether bytes from
 * 0x80 up pass through as a text's UTF-8 or are written as hex escapes as raw bytes. Lists and
 * variants reuse the single-value printers.
 */
#include "support/qt_printers.h"

#include <cstdio>

namespace {

// Quoted, with quotes, backslashes and control characters escaped; bytes from 0x80 up stay as they
// are in a text (its UTF-8) and are escaped in raw bytes.
void Quoted(const QByteArray& bytes, bool utf8, std::ostream* os)
{
    *os << '"';
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            *os << '\\' << c;
        else if (c == '\n')
            *os << "\\n";
        else if (c == '\r')
            *os << "\\r";
        else if (c == '\t')
            *os << "\\t";
        else if (u < 0x20 || u == 0x7F || (u >= 0x80 && !utf8)) {
            // Holds four characters plus the terminating null: byte 0x7F becomes \x7F.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            *os << hex;
        } else {
            *os << c;
        }
    }
    *os << '"';
}

} // namespace

void PrintTo(const QString& text, std::ostream* os)
{
    Quoted(text.toUtf8(), true, os);
}

void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *os << (i ? ", " : "");
        PrintTo(texts[i], os);
    }
    *os << '}';
}

void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    Quoted(bytes, false, os);
}

void PrintTo(const QVariant& value, std::ostream* os)
{
    if (!value.isValid()) {
        *os << "QVariant()";
        return;
    }
    *os << "QVariant(" << value.typeName() << ", ";
    // A null variant keeps its type name, as in QVariant(QString, null), so it differs from an
    // empty text. A QString can convert to a string list, so it is kept out of the list branch and
    // prints as one quoted text.
    if (value.isNull())
        *os << "null";
    else if (value.typeId() == QMetaType::QByteArray)
        PrintTo(value.toByteArray(), os);
    else if (value.canConvert<QStringList>() && value.typeId() != QMetaType::QString)
        PrintTo(value.toStringList(), os);
    else
        PrintTo(value.toString(), os);
    *os << ')';
}
