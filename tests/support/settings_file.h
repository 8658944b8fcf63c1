#pragma once
// A settings file as another program (or an editor) sees it: read from and written to the disk,
// never through the program's own copy of it. Keys of section "Config".
#include <QByteArray>
#include <QString>

// The key's value, "<absent>" when the file or its section "Config" has no such key. Names compare
// without regard to case; the first line of a key counts.
QString stored_setting(const QString& ini, const QString& key);
// Sets the key in place, or adds it at the end of section "Config" (made when missing), and writes
// the whole file anew; every other line stays as it was.
void store_setting(const QString& ini, const QString& key, const QString& value);
// Writes the whole file; "" when it cannot be read.
void write_settings(const QString& ini, const QByteArray& content);
QByteArray settings_content(const QString& ini);
