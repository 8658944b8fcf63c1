// The e-mail dialog up to the page: filling, checking, storing, the closes.
#include "email_dialog_fixture.h"
#include "online/Unit8.h"
#include "toolkit/application.h"
#include "toolkit/dbgrid.h"
#include "toolkit/menus.h"

#include <QTest>

namespace {

TEST_F(EmailDialogTest, FillsFromTheCurrentRowWithTheAddressInLowerCase)
{
    // Guest 1 has a last name, a note with spaces around it and an address with a leading space
    // and capitals; guest 2 has an empty last name and NULL note and address.
    start_with("INSERT INTO member (userid, name, lastname, other_txt, email) VALUES "
               "(1, 'Ann', 'Lee', ' aunt ', ' Ann.LEE@Example.COM'), (2, 'Bob', '', NULL, NULL);");
    open_email(1);
    EXPECT_EQ(Form8->name_lastname->Caption(), "Ann Lee");
    EXPECT_EQ(Form8->other_text->Caption(), " aunt ");
    EXPECT_EQ(Form8->email->Text(), " ann.lee@example.com");
    EXPECT_TRUE(Form8->email->Focused());
    // Button2 is the Cancel button, as the closes test names it; the dialog is closed before it is
    // opened again on the next guest.
    Form8->Button2->Click();
    open_email(2);
    // With an empty last name the caption is the name alone, with no space after it, and NULL
    // columns show as empty text.
    EXPECT_EQ(Form8->name_lastname->Caption(), "Bob");
    EXPECT_EQ(Form8->other_text->Caption(), "");
    EXPECT_EQ(Form8->email->Text(), "");
}

TEST_F(EmailDialogTest, RefusedAddressStoresNothingAndKeepsTheDialogOpen)
{
    start_with(
        "INSERT INTO member (userid, name, lastname, email) VALUES (1, 'Ann', 'Lee', 'old@example.com');");
    // Each typed value is one the dialog must refuse, and every pass checks the same outcome.
    for (const char* typed : {"", "ann lee@example.com", "Ann+1@Example.com"}) {
        SCOPED_TRACE(typed);
        // Clearing the recorded boxes lets each pass count only its own message.
        dialogs.boxes.clear();
        open_email(1);
        Form8->email->SetText(typed);
        // Focus is moved to Button1 first, so the later check shows that a refusal puts the focus
        // back on the address field.
        Form8->Button1->SetFocus();
        Form8->Button1->Click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Invalid Email Address."});
        EXPECT_TRUE(Form8->Visible());
        EXPECT_TRUE(Form8->email->Focused());
        // The refused text stays exactly as typed, with no trimming or change of case.
        EXPECT_EQ(Form8->email->Text(), typed);
        EXPECT_EQ(stored(1, "email"), "old@example.com");
        // Cancel closes the dialog so the next pass opens it afresh.
        Form8->Button2->Click();
    }
}

TEST_F(EmailDialogTest, EveryCloseStoresNothing)
{
    start_with(
        "INSERT INTO member (userid, name, lastname, email) VALUES (1, 'Ann', 'Lee', 'old@example.com');");
    // Three ways of closing, Cancel, the Esc key on the address field and the window's close, each
    // run after a new address has been typed.
    const std::vector<std::pair<const char*, std::function<void()>>> closes = {
        {"Cancel", [] { Form8->Button2->Click(); }},
        {"Esc", [] { QTest::keyClick(Form8->email->Handle(), Qt::Key_Escape); }},
        {"close box", [] { Form8->Close(); }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        Form1->stop_page_now->SetText("");
        open_email(1);
        Form8->email->SetText("new@example.com");
        close();
        // The checks come after pump(), so any event the close queued is handled before the dialog
        // is checked.
        pump();
        expect_closed();
        EXPECT_EQ(stored(1, "email"), "old@example.com");
    }
    // Joining the box texts into the failure message shows which box appeared if any close
    // produced one.
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
}

TEST_F(EmailDialogTest, OpenersNeedACurrentGuest)
{
    // Guest 1's name and last name are single spaces, and the openers treat that as no guest to
    // write to.
    start_with("INSERT INTO member (userid, name, lastname) VALUES (1, ' ', ' '), (2, 'Ann', 'Lee');");
    go_to(1);
    Form1->email_imgClick(Form1);
    Form1->EmailCompose1->Click();
    pump();
    EXPECT_FALSE(Form8->Visible());
    EXPECT_TRUE(Form1->Enabled());
    // The card's picture and the grid's menu item open it for a named guest.
    go_to(2);
    Form1->EmailCompose1->Click();
    pump();
    EXPECT_TRUE(Form8->Visible());
    // While the dialog is shown, the main form is disabled.
    EXPECT_FALSE(Form1->Enabled());
    Form8->Button2->Click();
    QTest::mouseClick(Form1->email_img->Handle(), Qt::LeftButton);
    pump();
    EXPECT_TRUE(Form8->Visible());
    Form8->Button2->Click();

    // With every row deleted and the list reloaded, there is no current row, so the picture again
    // opens nothing.
    folder.sql("DELETE FROM member;");
    Form1->list_allClick(Form1);
    Form1->email_imgClick(Form1);
    pump();
    EXPECT_FALSE(Form8->Visible());
    EXPECT_TRUE(Form1->Enabled());
}

TEST_F(EmailDialogTest, DatabaseErrorShowsTheBoxAndKeepsTheDialogOpen)
{
    start_with(
        "INSERT INTO member (userid, name, lastname, email) VALUES (1, 'Ann', 'Lee', 'old@example.com');");
    open_email(1);
    // The trigger aborts every UPDATE of member with 'read only', so storing fails in the database
    // while the dialog is already open.
    folder.sql("CREATE TRIGGER no_edit BEFORE UPDATE ON member BEGIN SELECT RAISE(ABORT, 'read only'); END;");
    // A known value is put in html_text so the test can show that the failed store leaves it
    // untouched.
    Unit8::html_text = "before";
    Form8->email->SetText("new@example.com");
    Dispatch([] { Form8->Button1->Click(); });
    // There must be exactly one box: an error box carrying the trigger's message.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon, TMsgIcon::Error);
    EXPECT_TRUE(dialogs.boxes[0].text.contains("read only")) << dialogs.boxes[0].text.toStdString();
    EXPECT_TRUE(Form8->Visible());
    EXPECT_FALSE(Form1->Enabled());
    EXPECT_EQ(Unit8::html_text, "before");
    // The main query is back in browse state and still holds the old address, so no failed edit is
    // left pending.
    EXPECT_EQ(Form1->ADOQuery1->State(), dsBrowse);
    EXPECT_EQ(Form1->ADOQuery1->FieldByName("email")->AsString(), "old@example.com");
    EXPECT_EQ(stored(1, "email"), "old@example.com");
}

} // namespace
