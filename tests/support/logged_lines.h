#pragma once
// The program's warning lines (category "krv") written while one of these lives.
#include <QStringList>
#include <string>

class LoggedLines {
public:
    LoggedLines();
    ~LoggedLines();
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    QStringList lines;
    // The lines one below another, for comparing and printing.
    std::string text() const { return lines.join('\n').toStdString(); }
};
