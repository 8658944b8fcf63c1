// The main-text dialog: load at activation, trimmed save, Enter and Esc, and the hand-over.
#include "designer/Unit2.h"
#include "designer/designer_fixture.h"
#include "toolkit/application.h"
#include "toolkit/extctrls.h"

#include <QTest>

namespace {

class MainTextDialogTest : public DesignerTest {
protected:
    // Opens the dialog from the main window, then lets events run so that its activation loads the
    // stored text before any check.
    void open()
    {
        Form1->edit_txtClick(Form1->edit_txt);
        pump();
        ASSERT_TRUE(Form2->Visible());
        ASSERT_EQ(Application->ActiveForm(), Form2);
    }
    void type(const QString& text) { Form2->main_text_edit->SetText(text); }
    // Sends a real key press to the edit box, so the dialog's own key handling decides what
    // happens, then lets events run.
    void key(Qt::Key k)
    {
        QTest::keyClick(Form2->main_text_edit->Handle(), k);
        pump();
    }
    // Closing re-enables the main window and sets stop_page_now to "close"; every way of closing
    // must leave these three things.
    void expect_closed()
    {
        EXPECT_FALSE(Form2->Visible());
        EXPECT_TRUE(Form1->Enabled());
        EXPECT_EQ(Form1->stop_page_now->Text(), "close");
    }
};

TEST_F(MainTextDialogTest, OpensOnTheStoredTextAndSavesItTrimmed)
{
    write_ini("[Config]\nMainText=Welcome\n");
    start();
    open();
    // The dialog reads and writes the same settings file as the main window.
    EXPECT_EQ(Unit2::ini_path, ini());
    EXPECT_EQ(Form2->main_text_edit->Text(), "Welcome");
    EXPECT_EQ(Unit2::main_text, "Welcome");
    EXPECT_TRUE(Form2->main_text_edit->Focused());

    // Spaces, a tab and a newline on the outside are trimmed before saving; the two inner spaces
    // stay.
    type(" \t Dinner at eight  \n");
    Form2->Button1->Click();
    pump();
    expect_closed();
    EXPECT_EQ(stored("MainText"), "Dinner at eight");
}

TEST_F(MainTextDialogTest, EnterSavesABlankTextAsAnEmptyValue)
{
    write_ini("[Config]\nMainText=Welcome\n");
    start();
    open();
    type("   ");
    // Three spaces trim to nothing, and Enter saves that empty value just as OK would.
    key(Qt::Key_Return);
    expect_closed();
    EXPECT_EQ(stored("MainText"), "");
    // The card keeps its text until the main window reads the settings again.
    EXPECT_EQ(Form1->head_txt->Caption(), "Welcome");
    // Only reading the settings again carries the empty text to the head label and its shadow.
    Form1->load_ini();
    EXPECT_EQ(Form1->head_txt->Caption(), "");
    EXPECT_EQ(Form1->head_txt2->Caption(), "");
    // Reopened, the dialog shows the stored empty text.
    open();
    EXPECT_EQ(Form2->main_text_edit->Text(), "");
}

TEST_F(MainTextDialogTest, EscAndCancelCloseWithoutSaving)
{
    write_ini("[Config]\nMainText=Welcome\n");
    start();
    // The same loop checks both Esc and the Cancel button.
    for (auto close : {std::function<void()>([this] { key(Qt::Key_Escape); }),
                       std::function<void()>([] { Form2->Button2->Click(); })}) {
        open();
        type("Changed");
        close();
        pump();
        expect_closed();
        EXPECT_EQ(stored("MainText"), "Welcome");
        // Clearing the text lets the next pass prove that closing sets "close" again.
        Form1->stop_page_now->SetText("");
    }
}

TEST_F(MainTextDialogTest, WithoutASettingsFileTheEditKeepsWhatItLastHeld)
{
    start();
    // The file is removed after start, so only the dialog's own load meets the missing file.
    QFile::remove(ini());
    open();
    EXPECT_EQ(Form2->main_text_edit->Text(), "");
    type("Draft");
    Form2->Button2->Click();
    pump();
    open();
    // With no file to load, the edit box keeps its cancelled draft from the last opening.
    EXPECT_EQ(Form2->main_text_edit->Text(), "Draft");
}

TEST_F(MainTextDialogTest, AnUnwritableSettingsFileIsNotReported)
{
    write_ini("[Config]\nMainText=Welcome\n");
    start();
    open();
    // A read-only file in a read-only folder makes the save fail.
    QFile::setPermissions(ini(), QFile::ReadOwner);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    type("Lost");
    Form2->Button1->Click();
    pump();
    // Write permission comes back before the checks, so the settings can still be read and the
    // folder removed afterwards.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    expect_closed();
    EXPECT_EQ(stored("MainText"), "Welcome");
    // No message box appears; a failed save just leaves the old value.
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
}

} // namespace
