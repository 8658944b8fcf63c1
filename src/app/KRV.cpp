/*
 * Starts the program: it resets each unit's variables, builds the ten windows, runs the event
 * loop, then deletes the windows in reverse order of creation and only afterwards shuts the web
 * browser down and leaves the instance record.
 */
#include "app/KRV.h"

#include "app/CheckPrevious.h"
#include "app/Unit1.h"
#include "app/about.h"
#include "app/developer_settings.h"
#include "designer/Unit2.h"
#include "designer/print_now_control.h"
#include "net/web_browser.h"
#include "online/Unit8.h"
#include "register/Unit3.h"
#include "register/Unit4.h"
#include "register/Unit5.h"
#include "register/data_update_dialog.h"
#include "register/money_update.h"
#include "toolkit/application.h"

#include <vector>

namespace {

std::vector<TForm*> windows;

template <typename T> void create_form(T*& global)
{
    // The global is set before DoCreate, so handlers that run while the window creates itself can
    // already reach it by that name.
    global = new T;
    windows.push_back(global);
    global->DoCreate();
}

} // namespace

void initialize_units()
{
    CheckPrevious::initialize();
    Unit2::initialize();
    Unit5::initialize();
    data_update_dialog::initialize();
    Unit8::initialize();
    Unit1::initialize();
}

void create_windows()
{
    create_form(Form1);
    create_form(Form2);
    create_form(Form3);
    create_form(Form4);
    create_form(Form5);
    create_form(Form6);
    create_form(data_update);
    create_form(Form7);
    create_form(Form8);
    create_form(Form9);
}

void destroy_windows()
{
    // Later windows go first; Form1 is not reset below, as its destructor clears that global
    // itself.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        delete *it;
    windows.clear();
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    data_update = nullptr;
    Form7 = nullptr;
    Form8 = nullptr;
    Form9 = nullptr;
}

int KRV_main(int argc, char** argv)
{
    initialize_units();
    TApplication app(argc, argv);

    create_windows();
    apply_developer_settings();
    app.Run();
    destroy_windows();
    TWebBrowser::Shutdown();
    ReleaseInstanceSlot();
    return 0;
}
