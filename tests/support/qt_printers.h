#pragma once
// How a failing test shows Qt's texts, lists and values: readable, with control characters escaped,
// instead of the raw bytes of the objects. Every test source sees these (the build includes this
// header first in each), so every file prints a type the same way.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest-printers.h>
#include <ostream>

void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QStringList& texts, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
void PrintTo(const QVariant& value, std::ostream* os);

// A literal compared with a text or bytes shows as a string, as gtest does for std::string, not as
// a pointer.
namespace testing::internal {
template <typename Char, typename Text> struct CStringAsString {
    static std::string Format(Char* value) { return ::testing::PrintToString(value); }
};
template <> class FormatForComparison<char*, QString> : public CStringAsString<char, QString> {
};
template <> class FormatForComparison<const char*, QString> : public CStringAsString<const char, QString> {
};
template <> class FormatForComparison<char*, QByteArray> : public CStringAsString<char, QByteArray> {
};
template <>
class FormatForComparison<const char*, QByteArray> : public CStringAsString<const char, QByteArray> {
};
} // namespace testing::internal
