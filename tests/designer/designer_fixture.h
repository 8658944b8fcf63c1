#pragma once
// The program started in a test folder, with the designer state of the unit variables reset
// (tests of one process share them) and helpers for the settings file.
#include "app/Unit1.h"
#include "support/program_fixture.h"
#include "support/settings_file.h"

class DesignerTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        using namespace Unit1;
        for (QString* s : {&ini_r_font_color, &ini_g_font_color, &ini_b_font_color, &ini_r_SD_color,
                           &ini_g_SD_color, &ini_b_SD_color, &ini_font_name, &ini_main_font_name})
            s->clear();
        font_size_now = main_font_size_now = 0;
    }
    QString ini() const { return folder.file("krv.ini"); }
    void write_ini(const QByteArray& content) const { write_settings(ini(), content); }
    QString stored(const QString& key) const { return stored_setting(ini(), key); }
};
