/*
 * Turns a caught failure into text and writes it as a warning of the krv category; FailureText
 * rethrows the pointer to pick the message by exception type.
 */
#include "system/log.h"

#include "system/sysutils.h"

Q_LOGGING_CATEGORY(krvLog, "krv")

QString FailureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return "Unknown failure";
    }
}

void LogDropped(const QString& what, const std::exception_ptr& failure)
{
    qCWarning(krvLog).noquote() << what + ": " + FailureText(failure);
}
