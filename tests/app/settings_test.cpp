// The settings file: the first run, the load with its guard, the save and its caller rule.
#include "app/CheckPrevious.h"
#include "app/KRV.h"
#include "app/Unit1.h"
#include "data/ado.h"
#include "designer/Unit2.h"
#include "support/coarse_clock_folder.h"
#include "support/program_fixture.h"
#include "support/settings_file.h"
#include "toolkit/application.h"
#include "toolkit/dbgrid.h"
#include "toolkit/extctrls.h"

#include <QFile>
#include <memory>

namespace {

// Every key a saved file holds, with the values of a first run.
const std::vector<std::pair<QString, QString>> kFirstRun = {
    {"MainText", "Invite"},
    {"r_font_color", "255"},
    {"g_font_color", "0"},
    {"b_font_color", "255"},
    {"r_SD_color", "192"},
    {"g_SD_color", "192"},
    {"b_SD_color", "192"},
    {"font_select_name", "MS Sans Serif"},
    {"main_font_select_name", "MS Sans Serif"},
    {"font_size", "12"},
    {"main_font_size", "12"},
    {"main_d_SD", "0"},
    {"d_SD", "0"},
    {"trackbar_pos1", "0"},
    {"trackbar_pos2", "0"},
    {"column_size_0", "125"},
    {"column_size_1", "145"},
    {"column_size_2", "108"},
    {"column_size_3", "91"},
    {"column_size_4", "100"},
    {"column_name_sort", "Name"},
    {"column_sort_by", "ASC"},
    {"column_title_0", "Name"},
    {"column_title_1", "Lastname"},
    {"column_title_2", "Other text"},
    {"column_title_3", "Money"},
    {"column_title_4", "Note"},
};

// Where the program folder lives: the temporary folder, or a file system whose times move with the
// clock tick, where another program's rewrite can keep the file's size and times.
struct SettingsFolder {
    // A null pointer means the ordinary temporary folder.
    explicit SettingsFolder(bool coarse_clock)
        : coarse(coarse_clock ? std::make_unique<CoarseClockFolder>() : nullptr)
    {
    }
    QString parent() const { return coarse ? coarse->path() : QString(); }
    std::unique_ptr<CoarseClockFolder> coarse;
};

// Base classes are built in declaration order, so SettingsFolder exists before ProgramTest takes
// parent() as its folder's parent.
class SettingsTest : public ::testing::WithParamInterface<bool>, SettingsFolder, public ProgramTest {
protected:
    SettingsTest() : SettingsFolder(GetParam()), ProgramTest(parent()) {}
    void SetUp() override
    {
        // A coarse-clock folder that cannot be set up skips the case instead of failing it.
        if (coarse && !coarse->unavailable().isEmpty())
            GTEST_SKIP() << coarse->unavailable().toStdString();
        ProgramTest::SetUp();
        // Three guests, one with NULL money, so that the sort and total have rows to work on.
        folder.sql("INSERT INTO member (userid, name, lastname, money) VALUES (1, 'Cleo', 'Bond', 300),"
                   " (2, 'Anna', 'Cole', NULL), (3, 'Eve', 'Adams', 100);");
    }
    QString ini() const { return folder.file("krv.ini"); }
    QString stored(const QString& key) const { return stored_setting(ini(), key); }
    // A settings file of the first run with some keys replaced.
    void write_ini(const std::map<QString, QString>& changes) const
    {
        // The file always holds every key, so any value a test does not change reads as the
        // first-run value.
        QByteArray text = "[Config]\n";
        for (const auto& [key, value] : kFirstRun)
            text += (key + "=" + (changes.count(key) ? changes.at(key) : value) + "\n").toUtf8();
        write_settings(ini(), text);
    }
    QByteArray content() const { return settings_content(ini()); }
    static TColumn* column(int position) { return Form1->DBGrid1->Columns(position); }
};

// A first start must write every key with the first-run values. A second, fresh start must apply
// them.
TEST_P(SettingsTest, AFirstRunWritesItsValuesAndTheNextStartAppliesThem)
{
    start();
    // The money column's first-run width follows the installed fonts.
    for (const auto& [key, value] : kFirstRun)
        EXPECT_EQ(stored(key), key == "column_size_3" ? QString::number(column(3)->Width()) : value)
            << key.toStdString();

    // Destroying the windows, freeing the single-instance slot and resetting the units makes the
    // next start behave like a new run of the program.
    destroy_windows();
    ReleaseInstanceSlot();
    initialize_units();
    start();
    EXPECT_EQ(Form1->head_txt->Caption(), "Invite");
    EXPECT_EQ(Form1->head_txt2->Caption(), "Invite");
    // Red is the low byte: 255 + 0 * 256 + 255 * 65536 gives 0xFF00FF. Three components of 192
    // give 0xC0C0C0.
    EXPECT_EQ(Form1->ColorDialog1->Color, 0xFF00FF);
    EXPECT_EQ(Form1->Shadow_ColorDialog->Color, 0xC0C0C0);
    EXPECT_EQ(Form1->Label1->Font().Color, 0xFF00FF);
    EXPECT_EQ(Form1->Label1->Font().Name, "MS Sans Serif");
    EXPECT_EQ(Form1->Label1->Font().Size, 12);
    EXPECT_FALSE(Form1->start_drop_shadow_chk->Checked());
    EXPECT_FALSE(Form1->drop_shadow_chk->Checked());
    // Built from column_name_sort "Name" and column_sort_by "ASC".
    EXPECT_EQ(Form1->ADOQuery1->Sort(), "name ASC");
    EXPECT_EQ(column(3)->FieldName(), "money");
    EXPECT_EQ(column(3)->Alignment(), taRightJustify);
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
}

TEST_P(SettingsTest, TheLoadReadsColoursAndNamesAsStored)
{
    // Out-of-range components are stored as text to show that the load keeps only their low bytes,
    // without clamping or rejecting them.
    write_ini({{"MainText", "Hello"},
               {"r_font_color", "300"},
               {"g_font_color", "-1"},
               {"b_font_color", "256"},
               {"r_SD_color", "1"},
               {"g_SD_color", "2"},
               {"b_SD_color", "3"},
               {"font_select_name", "Serif"},
               {"main_font_select_name", "Mono"}});
    start();
    EXPECT_EQ(Form1->head_txt->Caption(), "Hello");
    EXPECT_EQ(Form1->ColorDialog1->Color, 44 + 255 * 256 + 0 * 65536); // low bytes of 300, -1, 256
    // The shadow colour is composed the same way: 1 + 2 * 256 + 3 * 65536.
    EXPECT_EQ(Form1->Shadow_ColorDialog->Color, 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(Unit1::ini_font_name, "Serif");
    EXPECT_EQ(Unit1::ini_main_font_name, "Mono");
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
}

// A value that does not convert keeps the value in force, the load goes on with the keys after it,
// and the file stays as it is until the user changes a setting.
TEST_P(SettingsTest, ABadValueCostsNoOtherSettingAndIsNotOverwritten)
{
    // These keys all come after every damaged key in the file, so their values prove that the load
    // went on past the bad one.
    const std::map<QString, QString> later = {{"d_SD", "1"},
                                              {"trackbar_pos2", "2"},
                                              {"column_size_4", "150"},
                                              {"column_title_0", "Note"},
                                              {"column_title_4", "Name"},
                                              {"column_name_sort", "Lastname"}};
    // Each entry damages one key per round. The last has an embedded NUL between "1" and "2", so
    // it must not read as 1 or 12.
    const std::pair<QString, QString> damages[] = {
        {"r_font_color", "abc"},
        {"b_SD_color", "1e3"},
        {"font_size", "12pt"},
        {"main_font_size", ""},
        {"trackbar_pos1", "two"},
        {"column_size_1", "wide"},
        {"font_size", QString::fromUtf8("1\0"
                                        "2",
                                        3)},
    };
    for (const auto& [key, value] : damages) {
        SCOPED_TRACE(key.toStdString() + "=" + value.toStdString());
        auto changes = later;
        changes[key] = value;
        // Set in every round, next to the damaged key.
        changes["main_d_SD"] = "1";
        write_ini(changes);
        const QByteArray before = content();
        start();
        // Comes from d_SD "1", read after the damaged key.
        EXPECT_TRUE(Form1->drop_shadow_chk->Checked());
        EXPECT_EQ(Form1->TrackBar2->Position(), 2);
        EXPECT_EQ(column(4)->Width(), 150);
        // The swapped titles at positions 0 and 4 rebind those columns to the fields they name.
        EXPECT_EQ(column(0)->FieldName(), "note");
        EXPECT_EQ(column(4)->FieldName(), "name");
        // The sort column is found by the stored title "Lastname".
        EXPECT_EQ(Form1->ADOQuery1->Sort(), "lastname ASC");
        // Both sizes are the values in force, 12, whether or not their own key was the damaged
        // one.
        EXPECT_EQ(Form1->Label1->Font().Size, 12);
        EXPECT_EQ(Form1->head_txt->Font().Size, 12);
        // Compared as text so that a failure shows the difference. The load must not rewrite the
        // file.
        EXPECT_EQ(content().toStdString(), before.toStdString());
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();

        // The user's change is stored; the bad text stays until its own value changes.
        Form1->TrackBar2->SetPosition(3);
        // A setting the user changes is written.
        EXPECT_EQ(stored("trackbar_pos2"), "3");
        // The untouched damaged value is written back as it stood.
        EXPECT_EQ(stored(key), value);
        // Restarts so that the next round loads its own file.
        destroy_windows();
        ReleaseInstanceSlot();
        initialize_units();
    }
}

// Font sizes are clamped to 1–512. The clamped size is what gets stored again.
TEST_P(SettingsTest, FontSizesAreKeptWithinWhatTheFontDialogOffers)
{
    write_ini({{"font_size", "2147483647"}, {"main_font_size", "-2147483648"}});
    start();
    // Label1 and Label2 both take font_size; head_txt takes main_font_size.
    EXPECT_EQ(Form1->Label1->Font().Size, 512);
    EXPECT_EQ(Form1->Label2->Font().Size, 512);
    EXPECT_EQ(Form1->head_txt->Font().Size, 1);
    EXPECT_EQ(stored("font_size"), "512");
}

// Position 7 is past the bar's last step, 3. The bar takes 3, and 3 is what is stored.
TEST_P(SettingsTest, AStoredDistanceBeyondTheBarTakesItsLastStep)
{
    write_ini({{"main_d_SD", "1"}, {"trackbar_pos1", "7"}});
    start();
    EXPECT_TRUE(Form1->start_drop_shadow_chk->Checked());
    EXPECT_EQ(Form1->TrackBar1->Position(), 3);
    EXPECT_EQ(stored("trackbar_pos1"), "3");
}

// Each stored title rebinds its position to the field it names, with that field's styles and the
// width stored for the position. The sort follows the stored title and direction.
TEST_P(SettingsTest, StoredTitlesBindEachPositionToTheFieldTheyName)
{
    write_ini({{"column_title_0", "Note"},
               {"column_title_1", "Money"},
               {"column_title_2", "Name"},
               {"column_title_3", "Lastname"},
               {"column_title_4", "Bogus"},
               {"column_size_0", "60"},
               {"column_name_sort", "Money"},
               {"column_sort_by", "DESC"}});
    start();
    EXPECT_EQ(column(0)->FieldName(), "note");
    EXPECT_EQ(column(0)->Alignment(), taCenter);
    EXPECT_EQ(column(0)->Title().Alignment, taCenter);
    EXPECT_EQ(column(0)->Width(), 60);
    EXPECT_EQ(column(1)->FieldName(), "money");
    EXPECT_EQ(column(1)->Font().Color, clBlue);
    EXPECT_TRUE(column(1)->Font().Style & fsBold);
    EXPECT_EQ(column(2)->FieldName(), "name");
    EXPECT_EQ(column(3)->FieldName(), "lastname");
    // A caption that names no field is shown and leaves the column's field.
    EXPECT_EQ(column(4)->Title().Caption, "Bogus");
    // Column 4 was designed with the "note" field, and "Bogus" changes nothing.
    EXPECT_EQ(column(4)->FieldName(), "note");
    // "Money" now stands at position 1, so the sort column number is 1.
    EXPECT_EQ(Unit1::sort_column_no, 1);
    EXPECT_EQ(Form1->ADOQuery1->Sort(), "money DESC");
    EXPECT_EQ(stored("column_sort_by"), "DESC");
}

// Values written straight into the file mark which keys a later save rewrites. A track-bar save
// leaves the sort, the titles and the main text alone; only a title click writes the sort and
// titles.
TEST_P(SettingsTest, OnlyTheGridSavesTheSortAndTitlesAndTheMainTextIsWrittenOnce)
{
    start();
    store_setting(ini(), "column_name_sort", "mark");
    store_setting(ini(), "column_title_0", "mark");
    store_setting(ini(), "MainText", "Hi");
    Form1->TrackBar1->SetPosition(2);
    EXPECT_EQ(stored("trackbar_pos1"), "2");
    // The shadow distance's checkbox key is saved together with its position.
    EXPECT_EQ(stored("main_d_SD"), "1");
    EXPECT_EQ(stored("column_name_sort"), "mark");
    EXPECT_EQ(stored("column_title_0"), "mark");
    EXPECT_EQ(stored("MainText"), "Hi");
    // Column 1 is Lastname, so the sort key becomes "Lastname" and the titles are rewritten from
    // the grid.
    Form1->DBGrid1TitleClick(column(1));
    EXPECT_EQ(stored("column_name_sort"), "Lastname");
    EXPECT_EQ(stored("column_title_0"), "Name");
}

// With the file read-only, the changes still take effect on screen. The save fails without a
// message box and leaves the bytes as they were.
TEST_P(SettingsTest, AReadOnlyFileStaysAsItWasWithoutAMessage)
{
    start();
    QFile::setPermissions(ini(), QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray before = content();
    Form1->TrackBar2->SetPosition(3);
    Form1->DBGrid1TitleClick(column(1));
    EXPECT_EQ(Form1->TrackBar2->Position(), 3);
    EXPECT_EQ(Form1->ADOQuery1->Sort(), "lastname ASC");
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
}

// The search change runs get_data and so loads the settings. With the file gone, each key reads as
// absent: the main text is empty and the colour and titles keep their values in force.
TEST_P(SettingsTest, AMissingFileReadsAsEveryKeyAbsent)
{
    start();
    QFile::remove(ini());
    Form1->search_box->SetText("e");
    EXPECT_EQ(Form1->head_txt->Caption(), "");
    EXPECT_EQ(Form1->ColorDialog1->Color, 0xFF00FF);
    EXPECT_EQ(column(0)->Title().Caption, "Name");
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
}

// Only a value that does not convert is swallowed: a handler that the load runs and that fails
// reaches the default error box, and the main text read before it is still shown.
TEST_P(SettingsTest, AFailingHandlerDuringTheLoadIsShownAndTheMainTextStillSet)
{
    // The failing handler is attached after start, so it runs only for this load, when
    // trackbar_pos2 changes to 3.
    start();
    write_ini({{"MainText", "Welcome"}, {"d_SD", "1"}, {"trackbar_pos2", "3"}});
    Form1->TrackBar2->OnChange = [](TObject*) { throw Exception("Broken handler"); };
    // Runs the load as an event, so the exception reaches the application's default error box
    // instead of the test.
    Dispatch([] { Form1->get_data(); });
    EXPECT_EQ(dialogs.texts(), QStringList{"Broken handler."});
    // MainText is read before the track-bar key, so its value stands even though the load stopped
    // at the handler.
    EXPECT_EQ(Form1->head_txt->Caption().toStdString(), "Welcome");
    EXPECT_EQ(Form1->head_txt2->Caption().toStdString(), "Welcome");
}

// Another program's rewrite of the same size within one clock tick of the program's read leaves the
// file's size and times as they were: the program's next load shows it, its next save keeps it.
using CoarseClockSettingsTest = SettingsTest;

// "Wedded" and "Invite" have the same length, so the rewrite keeps the file's size.
// rewrite_within_one_tick places it within one clock tick of load_ini.
TEST_P(CoarseClockSettingsTest, AnotherProgramsRewriteThatKeepsSizeAndTimesIsShownAndKept)
{
    start();
    const QByteArray before = content();
    QByteArray after = before;
    after.replace("MainText=Invite", "MainText=Wedded");
    ASSERT_NE(after, before);
    ASSERT_TRUE(rewrite_within_one_tick(ini(), before, after, [] { Form1->load_ini(); }))
        << "no rewrite came within one clock tick of the load";
    // The save after the rewrite must keep the other program's text and add only its own change.
    Form1->TrackBar2->SetPosition(2);
    EXPECT_EQ(stored("MainText"), "Wedded");
    EXPECT_EQ(stored("trackbar_pos2"), "2");
    // A fresh load must pick up the rewritten text even though size and times look unchanged.
    Form1->load_ini();
    EXPECT_EQ(Form1->head_txt->Caption(), "Wedded");
}

// This suite needs the coarse-clock folder, so it runs only with true.
INSTANTIATE_TEST_SUITE_P(Folders, CoarseClockSettingsTest, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return "CoarseClock"; });

// Every other settings test runs twice, in the temporary folder and in the coarse-clock folder.
INSTANTIATE_TEST_SUITE_P(Folders, SettingsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "CoarseClock" : "TemporaryFolder";
                         });

} // namespace
