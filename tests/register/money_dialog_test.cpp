// The money dialog: what it accepts, what it stores, and what its closes leave alone.
#include "guest_dialog_fixture.h"
#include "register/money_update.h"
#include "support/write_lock.h"
#include "toolkit/dbgrid.h"

#include <QApplication>
#include <QTest>

namespace {

class MoneyDialogTest : public GuestDialogTest {
protected:
    // Positions the query on the guest, clicks Button5 and processes pending events, after which
    // the money dialog must be showing.
    static void open_money(int userid)
    {
        go_to(userid);
        Form1->Button5Click(Form1);
        pump();
        ASSERT_TRUE(Form7->Visible());
    }
};

// The empty string passes. Any character other than the ten digits fails, including blanks,
// separators, signs, exponents and non-ASCII bytes.
TEST(IsDigitsOnly, OnlyTheTenDigitsCount)
{
    for (const char* yes : {"", "0", "0123456789", "007"})
        EXPECT_TRUE(is_digits_only(yes)) << yes;
    for (const char* no : {" 1", "1 ", "1,000", "10.5", "-5", "+5", "1e3", "\t", "\xd9\xa3"})
        EXPECT_FALSE(is_digits_only(QString::fromUtf8(no))) << no;
}

// The amount 1500 shows as "1500" with no grouping. Other_txt keeps its blanks. A NULL amount or
// NULL other_txt shows as empty, and a missing last name adds no blank after "Bob".
TEST_F(MoneyDialogTest, FillsFromTheCurrentRow)
{
    start_with("INSERT INTO member (userid, name, lastname, other_txt, money) VALUES "
               "(1, 'Ann', 'Lee', ' aunt ', 1500), (2, 'Bob', '', NULL, NULL);");
    open_money(1);
    EXPECT_EQ(Form7->money_textbox->Text(), "1500");
    EXPECT_EQ(Form7->name_lastname->Caption(), "Ann Lee");
    EXPECT_EQ(Form7->other_text->Caption(), " aunt ");
    EXPECT_TRUE(Form7->money_textbox->Focused());
    Form7->mcancel->Click();
    open_money(2);
    EXPECT_EQ(Form7->money_textbox->Text(), "");
    EXPECT_EQ(Form7->name_lastname->Caption(), "Bob");
    EXPECT_EQ(Form7->other_text->Caption(), "");
}

// The amount is selected as the dialog opens, so typed digits replace it.
TEST_F(MoneyDialogTest, TypingReplacesTheAmountShown)
{
    start_with("INSERT INTO member (userid, name, lastname, money) VALUES (1, 'Ann', 'Lee', 300);");
    // The second round checks that the amount is selected at each opening, not only the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        open_money(1);
        QTest::keyClicks(QApplication::focusWidget(), "77");
        EXPECT_EQ(Form7->money_textbox->Text(), "77");
        Form7->mcancel->Click();
        pump();
    }
}

// An empty box, "0" and "000" all store NULL, while "007" stores 7. Fourteen digits is the largest
// amount stored; fifteen digits gives the "over" message, and any non-digit gives the digits
// message. In both refused cases the stored 500 stays.
TEST_F(MoneyDialogTest, InputTable)
{
    start_with("INSERT INTO member (userid, name, lastname, money) VALUES (1, 'Ann', 'Lee', 500);");
    const QString digits = "Please fill only numeric characters only (0-9).";
    const QString over = "Over data! Please check it.";
    struct Case {
        const char* typed;
        QString message; // empty when the amount is stored
        const char* stored;
    };
    for (const Case& c : {
             Case{"", {}, "NULL"},
             Case{"0", {}, "NULL"},
             Case{"000", {}, "NULL"},
             Case{"007", {}, "7"},
             Case{"99999999999999", {}, "99999999999999"},
             Case{"100000000000000", over, "500"},
             Case{"999999999999999", over, "500"},
             Case{" 5", digits, "500"},
             Case{"5 ", digits, "500"},
             Case{"1,000", digits, "500"},
             Case{"10.5", digits, "500"},
             Case{"-5", digits, "500"},
             Case{"12345678901234a", digits, "500"},
         }) {
        SCOPED_TRACE(c.typed);
        // Each round resets the stored amount to 500 and reopens the query so the row matches the
        // file. It also clears the boxes and stop_page_now, so the checks that follow see only
        // this round.
        folder.sql("UPDATE member SET money = 500;");
        Form1->ADOQuery1->Close();
        Form1->ADOQuery1->Open();
        dialogs.boxes.clear();
        Form1->stop_page_now->SetText("");
        open_money(1);
        Form7->money_textbox->SetText(c.typed);
        Form7->money_save->SetFocus();
        Form7->money_save->Click();
        EXPECT_EQ(stored(1, "quote(money)"), c.stored);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
            EXPECT_FALSE(Form7->Visible());
            EXPECT_EQ(Form1->stop_page_now->Text(), "close");
            const QString s = c.stored;
            // The query's field shows the stored amount right away, with NULL read as 0.
            EXPECT_EQ(Form1->ADOQuery1->FieldByName("money")->AsCurrency(),
                      Currency(s == "NULL" ? 0 : s.toLongLong()));
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{c.message});
            EXPECT_TRUE(Form7->Visible());
            EXPECT_EQ(Form7->money_textbox->Text(), c.typed);
            // Only the digits message sends the focus back to the box.
            EXPECT_EQ(Form7->money_textbox->Focused(), c.message == digits);
            // Closes the dialog, which stayed open after the message, before the next round.
            Form7->mcancel->Click();
        }
    }
}

// Cancel, Esc and the close box each leave 500 stored, re-enable Form1 and set stop_page_now to
// "close". Return stores the typed 750.
TEST_F(MoneyDialogTest, EnterSavesAndEveryCloseStoresNothing)
{
    start_with("INSERT INTO member (userid, name, lastname, money) VALUES (1, 'Ann', 'Lee', 500);");
    const std::vector<std::pair<const char*, std::function<void()>>> closes = {
        {"Cancel", [] { Form7->mcancel->Click(); }},
        {"Esc", [] { QTest::keyClick(Form7->money_textbox->Handle(), Qt::Key_Escape); }},
        {"close box", [] { Form7->Close(); }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        Form1->stop_page_now->SetText("");
        open_money(1);
        Form7->money_textbox->SetText("123");
        close();
        pump();
        EXPECT_FALSE(Form7->Visible());
        EXPECT_TRUE(Form1->Enabled());
        EXPECT_EQ(Form1->stop_page_now->Text(), "close");
        EXPECT_EQ(stored(1, "money"), "500");
        // The next opening shows the stored amount, not what was typed.
        open_money(1);
        EXPECT_EQ(Form7->money_textbox->Text(), "500");
        Form7->mcancel->Click();
    }
    open_money(1);
    Form7->money_textbox->SetText("750");
    QTest::keyClick(Form7->money_textbox->Handle(), Qt::Key_Return);
    pump();
    EXPECT_FALSE(Form7->Visible());
    EXPECT_EQ(stored(1, "money"), "750");
}

TEST_F(MoneyDialogTest, GridCellAndCardChangeAtOnceWhileTheTotalWaitsForTheNextBuild)
{
    start_with("INSERT INTO member (userid, name, lastname, money) VALUES (1, 'Ann', 'Lee', 500),"
               "(2, 'Bob', 'Ray', 2000);");
    TField* money = Form1->ADOQuery1->FieldByName("money");
    // Bob's row shows how 2000 looks in this locale.
    go_to(2);
    // Bob's 2000 is captured as shown here, so Ann's new 2000 can be compared with it without
    // spelling out the locale's format.
    const QString cell = money->DisplayText(), card = Form1->money_show->Caption();
    ASSERT_TRUE(card.startsWith("Money = 2") && card.endsWith(".-")) << card.toStdString();
    const QString total = Form1->Label14->Caption();

    open_money(1);
    Form7->money_textbox->SetText("2000");
    Form7->money_save->Click();
    // The query stays on Ann after Save, while the total waits for "List all".
    EXPECT_EQ(Form1->ADOQuery1->FieldByName("userid")->AsInteger(), 1);
    EXPECT_EQ(money->DisplayText(), cell);
    EXPECT_EQ(Form1->money_show->Caption(), card);
    EXPECT_EQ(Form1->Label14->Caption(), total);
    Form1->list_allClick(Form1);
    EXPECT_NE(Form1->Label14->Caption(), total);
}

// While another program holds the write lock, Save fails: the dialog keeps the typed amount, the grid
// and the card show what the file holds, and no later move stores the amount; Save stores it once the
// lock is free.
TEST_F(MoneyDialogTest, AFailedSaveKeepsTheDialogAndLeavesNoPendingAmount)
{
    start_with("INSERT INTO member (userid, name, lastname, money) VALUES (1, 'Ann', 'Lee', NULL),"
               "(2, 'Bob', 'Ray', 2000);");
    TField* money = Form1->ADOQuery1->FieldByName("money");
    open_money(1);
    Form7->money_textbox->SetText("500");
    {
        // The lock is held only until the end of this block.
        WriteLock other(folder.file("control.orac"));
        Dispatch([] { Form7->money_save->Click(); });
        ASSERT_EQ(dialogs.texts(), QStringList{"database is locked."});
        EXPECT_TRUE(Form7->Visible());
        EXPECT_EQ(Form7->money_textbox->Text(), "500");
        // The query is back in browse mode with the amount still NULL, and the card is empty.
        EXPECT_EQ(Form1->ADOQuery1->State(), dsBrowse);
        EXPECT_TRUE(money->IsNull());
        EXPECT_EQ(Form1->money_show->Caption(), "");
    }
    // The lock is free: moving away and back stores nothing.
    go_to(2);
    go_to(1);
    // Moving off the row and back did not write the 500 that the failed Save left typed.
    EXPECT_EQ(stored(1, "quote(money)"), "NULL");
    Form7->money_save->Click();
    EXPECT_FALSE(Form7->Visible());
    EXPECT_EQ(stored(1, "money"), "500");
    EXPECT_EQ(money->AsInteger(), 500);
}

} // namespace
