#pragma once
// How a failing test shows Qt's texts, lists and values: readable, with control characters escaped,
// instead of the raw bytes of the objects. Every test source sees these (the build includes this
// header first in each), so every file prints a type the same way.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QStringList& texts, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
void PrintTo(const QVariant& value, std::ostream* os);
