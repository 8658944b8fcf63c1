/*
 * Reads and edits a settings file's lines on disk directly. LineOf scans the section headers and
 * finds a key only inside the first Config section. It also reports the line after that section's
 * last non-empty line. stored_setting reads a value through it, and store_setting uses it to
 * replace, insert or append an entry before it rewrites the whole file.
 */
#include "support/settings_file.h"

#include <QFile>
#include <QList>
#include <gtest/gtest.h>

namespace {

bool IsConfigHeader(const QByteArray& trimmed)
{
    // The name between '[' and the first ']' is trimmed and compared without regard to case, so "[
    // config ]" counts.
    return trimmed.startsWith('[') &&
           trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed().compare("Config", Qt::CaseInsensitive) == 0;
}

QByteArray KeyOf(const QByteArray& trimmed)
{
    const qsizetype eq = trimmed.indexOf('=');
    return eq < 0 ? QByteArray() : trimmed.left(eq).trimmed();
}

// The line of the key in the first section "Config", -1 when none; `end` is where a new key goes.
qsizetype LineOf(const QList<QByteArray>& lines, const QString& key, qsizetype* end = nullptr)
{
    qsizetype found = -1;
    bool in_config = false, seen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray t = lines[i].trimmed();
        if (t.startsWith('[')) {
            // Any later header ends the section. Once one Config section has been seen, a second
            // one is never entered.
            in_config = !seen && IsConfigHeader(t);
            seen = seen || in_config;
            continue;
        }
        if (!in_config || t.isEmpty())
            continue;
        // end follows the section's last non-empty line, so a new key goes after it, before
        // trailing blank lines or the next header.
        if (end)
            *end = i + 1;
        if (found < 0 && QString::fromUtf8(KeyOf(t)).compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    }
    return found;
}

} // namespace

QByteArray settings_content(const QString& ini)
{
    QFile f(ini);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_settings(const QString& ini, const QByteArray& content)
{
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ini.toStdString();
    ASSERT_EQ(f.write(content), content.size()) << ini.toStdString();
}

QString stored_setting(const QString& ini, const QString& key)
{
    if (!QFile::exists(ini))
        return "<absent>";
    const QList<QByteArray> lines = settings_content(ini).split('\n');
    const qsizetype line = LineOf(lines, key);
    if (line < 0)
        return "<absent>";
    const QByteArray t = lines[line].trimmed();
    return QString::fromUtf8(t.mid(t.indexOf('=') + 1).trimmed());
}

void store_setting(const QString& ini, const QString& key, const QString& value)
{
    QList<QByteArray> lines = settings_content(ini).split('\n');
    // split leaves an empty last item after a final line break. Dropping it keeps the rewrite from
    // adding a blank line, and an empty file becomes no lines at all.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    else if (lines.size() == 1 && lines[0].isEmpty())
        lines.clear();
    const QByteArray entry = (key + "=" + value).toUtf8();
    qsizetype end = -1;
    if (const qsizetype line = LineOf(lines, key, &end); line >= 0) {
        lines[line] = entry;
    } else if (end >= 0) {
        lines.insert(end, entry);
    } else {
        qsizetype header = -1;
        for (qsizetype i = 0; i < lines.size() && header < 0; ++i)
            if (IsConfigHeader(lines[i].trimmed()))
                header = i;
        if (header >= 0)
            lines.insert(header + 1, entry);
        else
            lines << "[Config]" << entry;
    }
    write_settings(ini, lines.join('\n') + '\n');
}
