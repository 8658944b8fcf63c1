/*
 * While a LoggedLines lives, its handler keeps warning messages of category "krv" in its lines.
 * Every other message goes to the handler that was installed before. The constructor installs this
 * handler and the destructor puts the previous one back.
 */
#include "support/logged_lines.h"

#include <QtGlobal>
#include <cstring>

namespace {

LoggedLines* current = nullptr;
QtMessageHandler previous = nullptr;

void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (current && type == QtWarningMsg && context.category && std::strcmp(context.category, "krv") == 0)
        current->lines << message;
    else if (previous)
        previous(type, context, message);
}

} // namespace

LoggedLines::LoggedLines()
{
    current = this;
    previous = qInstallMessageHandler(record);
}

LoggedLines::~LoggedLines()
{
    qInstallMessageHandler(previous);
    current = nullptr;
}
