#include "app/developer_settings.h"

#include "app/Unit1.h"
#include "toolkit/dbgrid.h"
#include "toolkit/extctrls.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void report_list_shown()
{
    if (!qEnvironmentVariableIsSet("KRV_REPORT_LIST_SHOWN"))
        return;
    auto paint_cell = Form1->DBGrid1->OnDrawColumnCell;
    Form1->DBGrid1->OnDrawColumnCell = [paint_cell, reported = false](TObject* sender) mutable {
        paint_cell(sender);
        if (reported)
            return;
        reported = true;
        // Queued, so the line comes after the whole paint.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                std::puts("list shown");
                std::fflush(stdout);
            },
            Qt::QueuedConnection);
    };
}

// The program runs in a process of its own under the desktop tests, which cannot set its variables
// any other way.
void use_test_web_service()
{
    const QString host = qEnvironmentVariable("KRV_TEST_WEB_SERVICE");
    if (host.isEmpty())
        return;
    Unit1::web_host = host;
    Form1->Timer1->SetInterval(250);
}

} // namespace

void apply_developer_settings()
{
    report_list_shown();
    use_test_web_service();
}
