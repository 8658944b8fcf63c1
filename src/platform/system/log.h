#pragma once
// The program's only output on the standard error stream: a line for each failure that it drops
// on purpose, where nothing else would tell of it.
#include <QLoggingCategory>
#include <QString>
#include <exception>

Q_DECLARE_LOGGING_CATEGORY(krvLog)

// A failure's text: an Exception's message, another exception's what(), or "Unknown failure".
QString FailureText(const std::exception_ptr& failure);

// Writes "<what>: <failure's text>" as a warning of the category "krv".
void LogDropped(const QString& what, const std::exception_ptr& failure = std::current_exception());
