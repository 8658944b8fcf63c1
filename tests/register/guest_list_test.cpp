// The guest list: the statement and its values, the search, the money total and "List all".
#include "register/money_text.h"
#include "register/register_fixture.h"
#include "system/sysutils.h"
#include "toolkit/dbgrid.h"
#include "toolkit/extctrls.h"
#include "toolkit/stdctrls.h"

#include <QLocale>

namespace {

// Starts with a blank so that "WHERE" + kCondition reads "WHERE (name like ?"; its ten
// placeholders take, in order, the ten values that searched() returns.
const QString kCondition =
    " (name like ? or lastname like ? or other_txt like ? or money like ? or note like ?"
    " or name like ? or lastname like ? or other_txt like ? or money like ? or note like ?)";

// The values of the search condition for a text: five times as typed, then five times within.
QStringList searched(const QString& s)
{
    // No trimming happens here, so searched(" an") gives " an" five times and then "% an%" five
    // times.
    const QString within = "%" + s + "%";
    return {s, s, s, s, s, within, within, within, within, within};
}

// Filter entries in name order: 2 Empty (3), 3 Family (1), 4 Work (2).
class GuestListTest : public RegisterTest {
protected:
    // The fixture holds five guests: Anna in group 1, Ånund and Bob with group 0, Carl in group 2
    // and Dora with a NULL group. Their amounts add up to 1500 + 500 + 12000 = 14000, the
    // "14,000.-" that listing everyone shows.
    void SetUp() override
    {
        RegisterTest::SetUp();
        // The expected captions, with a comma between thousands such as "1,500.-", rely on this
        // locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        start_with("INSERT INTO mb_group VALUES (1, 'Family'), (2, 'Work'), (3, 'Empty');"
                   "INSERT INTO member (userid, name, lastname, other_txt, note, money, group_id) VALUES"
                   " (1, 'Anna', 'Berg', 'Table 1', 'vegan', 1500, 1),"
                   " (2, 'Ånund', 'Östberg', 'Ålesund', NULL, NULL, 0),"
                   " (3, 'Bob', 'Stone', 'Say \"hi\"', NULL, 500, 0),"
                   " (4, 'Carl', 'Lind', NULL, 'late', 12000, 2),"
                   " (5, 'Dora', 'Kaye', '', '', NULL, NULL);");
    }
    // Setting the text is the only step the later checks need to see a rebuilt list and total.
    static void type(const QString& text) { Form1->search_box->SetText(text); }
};

// Entry 0 is every guest and entry 1 is the literal "group_id = 0" with no value, while entries 3
// and 4 bind the looked-up key (Family 1, Work 2) after the ten search values. A text of blanks or
// a tab adds no condition, but " an" is searched with its leading blank kept.
TEST_F(GuestListTest, EachFilterEntryAndSearchTextGiveTheirStatementAndValues)
{
    const struct {
        int entry;
        QString text, sql;
        QStringList values;
    } cases[] = {
        {0, "", "SELECT * FROM member ", {}},
        {0, "   ", "SELECT * FROM member ", {}},
        {0, " an", "SELECT * FROM member WHERE" + kCondition, searched(" an")},
        {1, "", "SELECT * FROM member WHERE group_id = 0", {}},
        {1, "an", "SELECT * FROM member WHERE" + kCondition + " AND group_id = 0", searched("an")},
        {3, "\t", "SELECT * FROM member WHERE group_id = ?", {"1"}},
        {4, "an", "SELECT * FROM member WHERE" + kCondition + " AND group_id = ?", searched("an") << "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("entry %1, text '%2'").arg(c.entry).arg(c.text).toStdString());
        // The text is typed before the entry is chosen, so the statement checked is the one that
        // choose() builds with that text already in the box.
        type(c.text);
        choose(c.entry);
        EXPECT_EQ(Form1->ADOQuery1->SQLText(), c.sql);
        EXPECT_EQ(value_texts(Form1->ADOQuery1->Parameters()), c.values);
        // Unit1::member_sql must hold the same statement as the query.
        EXPECT_EQ(Unit1::member_sql, c.sql);
    }
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
}

// The exact total of the guests that the total's statement selects for the present search and filter:
// the search filter, and "group_id = " the looked-up key for entry 1 and on.
QString total_by_statement()
{
    // Recomputes the total from Unit1::search_filter and its values, without using Label14, so the
    // label can be checked against it.
    TADOQuery q("check");
    q.SetConnection(Form1->ADOConnection1);
    // Entries from 1 on add the looked-up key, which is 0 for entry 1. With entry 0, or with a
    // negative group_id_sel, only the search filter applies.
    if (Unit1::group_id_sel >= 0 && Form1->name_group->ItemIndex() >= 1)
        q.SetSQL("SELECT money FROM member WHERE" + Unit1::search_filter + "group_id = ?",
                 Unit1::search_filter_values + QVariantList{Unit1::group_id_sel});
    else
        q.SetSQL("SELECT money FROM member" + Unit1::search_filter, Unit1::search_filter_values);
    q.Open();
    // Currency adds the amounts exactly, and a NULL amount adds nothing.
    Currency total;
    for (; !q.Eof(); q.Next())
        total += q.FieldByName("money")->AsCurrency();
    // Formats the sum like Label14: money_text, trimmed, then ".-".
    return Trim(money_text(total)) + ".-";
}

// Each of the 6 entries is tried with each of the 7 texts, giving 42 combinations, and each total
// must match the recomputed one.
TEST_F(GuestListTest, TheTotalIsWhatItsStatementGivesForEveryFilterAndSearch)
{
    // Huge and fractional amounts, and a group named like the "no group" entry: entries are then
    // 2 Empty (3), 3 Family (1), 4 NONE GROUP (5), 5 Work (2).
    folder.sql("INSERT INTO mb_group VALUES (5, 'NONE GROUP');"
               "INSERT INTO member (userid, name, lastname, money, group_id) VALUES"
               " (6, 'Huge', 'One', 4611686018427387904, 1), (7, 'Huge', 'Two', 99999999999999, 0),"
               " (8, 'Half', 'Way', 250.5, 2), (9, 'Far', 'Out', 1e20, 5), (10, 'Named', 'None', 7, 5);");
    // Rebuilds the filter entries so the new group appears. The assert places it at entry 4, apart
    // from the "no group" entry 1.
    Form1->group_list(Form1);
    ASSERT_EQ(entries()[4], "  NONE GROUP");
    const int entries[] = {0, 1, 2, 3, 4, 5};
    const QString texts[] = {"", "  ", "a", "500", "99", "huge", "zzz"};
    for (int entry : entries)
        for (const QString& text : texts) {
            SCOPED_TRACE(QString("entry %1, text '%2'").arg(entry).arg(text).toStdString());
            choose(entry);
            type(text);
            EXPECT_EQ(Form1->Label14->Caption(), total_by_statement());
        }

    // Family's key goes: the list keeps its statement while the total covers "group_id = 0".
    choose(3);
    folder.sql("DELETE FROM mb_group WHERE group_id = 1;");
    for (const QString& text : texts) {
        SCOPED_TRACE(QString("missing key, text '%1'").arg(text).toStdString());
        type(text);
        ASSERT_EQ(Unit1::group_id_sel, 0);
        EXPECT_EQ(Form1->Label14->Caption(), total_by_statement());
    }
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
}

// Anna keeps group_id 1 after her group row goes. The list keeps "group_id = ?" bound to 1 and
// ignores "an", so it still shows only her.
TEST_F(GuestListTest, AGroupEntryWhoseGroupIsGoneKeepsThePreviousStatement)
{
    choose(3);
    folder.sql("DELETE FROM mb_group WHERE group_id = 1;");
    type("an");
    EXPECT_EQ(Unit1::group_id_sel, 0);
    EXPECT_EQ(Form1->ADOQuery1->SQLText(), "SELECT * FROM member WHERE group_id = ?");
    EXPECT_EQ(value_texts(Form1->ADOQuery1->Parameters()), QStringList{"1"});
    EXPECT_EQ(listed(), QStringList{"Anna Berg"});
}

// Matching is case-insensitive, including "ÅNUND" against "Ånund". It also covers amounts as text,
// so "500" matches both 1500 and 500. " 1" matches only Anna's "Table 1". The total adds only the
// guests listed, and a NULL amount counts as 0.
TEST_F(GuestListTest, SearchMatchesAnyColumnIgnoringCaseAndTotalsWhatItLists)
{
    const struct {
        QString text;
        QStringList guests;
        QString total;
    } cases[] = {
        {"anna", {"Anna Berg"}, "1,500.-"},
        {"ÅNUND", {"Ånund Östberg"}, "0.-"},
        {"500", {"Anna Berg", "Bob Stone"}, "2,000.-"},      // a part of an amount
        {"berg", {"Anna Berg", "Ånund Östberg"}, "1,500.-"}, // Östberg has no note
        {" 1", {"Anna Berg"}, "1,500.-"},                    // the leading blank counts
        {"\"hi\"", {"Bob Stone"}, "500.-"},                  // a quote is only a character
        {"LATE", {"Carl Lind"}, "12,000.-"},
        {"zzz", {}, "0.-"},
        {"  ", {"Anna Berg", "Ånund Östberg", "Bob Stone", "Carl Lind", "Dora Kaye"}, "14,000.-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        type(c.text);
        EXPECT_EQ(listed(), c.guests);
        EXPECT_EQ(Form1->Label14->Caption(), c.total);
    }
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
}

// Ten amounts of 99,999,999,999,999 must add to exactly 999,999,999,999,990.
TEST_F(GuestListTest, TheTotalIsTheTrueSumOfTheLargestAmounts)
{
    folder.sql("DELETE FROM member;"
               "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 10)"
               " INSERT INTO member (userid, name, money) SELECT k, 'Guest', 99999999999999 FROM n;");
    type("guest");
    EXPECT_EQ(listed().size(), 10);
    EXPECT_EQ(Form1->Label14->Caption(), "999,999,999,999,990.-");

    // Amounts with decimals are added exactly too, for the list's guests and for a total whose
    // statement selects other guests than the list (a group entry whose group is gone).
    folder.sql("DELETE FROM member;"
               "INSERT INTO member (userid, name, money, group_id) VALUES"
               " (1, 'Guest', 12345679102332.5, 0), (2, 'Guest', 99999999999999, 0), (3, 'Other', 0.1, 1);");
    // The box already holds "guest", so it is cleared first; the next call then sets a text that
    // differs from the one in the box.
    type("");
    type("guest");
    EXPECT_EQ(Form1->Label14->Caption(), "112,345,679,102,331.50.-");
    // Family is chosen with "guest" in the box, so the kept list statement needs both group 1 and
    // "guest", and "Other" fails that. The total instead covers group 0 and still sums both
    // guests.
    choose(3);
    folder.sql("DELETE FROM mb_group WHERE group_id = 1;");
    type("");
    type("guest");
    ASSERT_EQ(Unit1::group_id_sel, 0);
    EXPECT_EQ(listed(), QStringList{});
    EXPECT_EQ(Form1->Label14->Caption(), "112,345,679,102,331.50.-");
}

// Entry 1 leaves out Dora, whose group is NULL. Work with "a" finds Carl, while "b" finds nobody.
TEST_F(GuestListTest, GroupEntriesListTheirGuestsAndTotals)
{
    const struct {
        int entry;
        QString text;
        QStringList guests;
        QString total;
    } cases[] = {
        {1, "", {"Ånund Östberg", "Bob Stone"}, "500.-"}, // a NULL group is not "no group"
        {3, "", {"Anna Berg"}, "1,500.-"},
        {2, "", {}, "0.-"},
        {4, "a", {"Carl Lind"}, "12,000.-"},
        {4, "b", {}, "0.-"},
        {0, "", {"Anna Berg", "Ånund Östberg", "Bob Stone", "Carl Lind", "Dora Kaye"}, "14,000.-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        type(c.text);
        choose(c.entry);
        EXPECT_EQ(listed(), c.guests);
        EXPECT_EQ(Form1->Label14->Caption(), c.total);
    }
}

TEST_F(GuestListTest, TypingKeepsTheFocusInTheSearchBox)
{
    Form1->search_box->SetFocus();
    ASSERT_TRUE(Form1->search_box->Focused());
    type("a");
    EXPECT_TRUE(Form1->search_box->Focused());
    // "a" matches Anna, Bob ("Say"), Carl and Dora.
    EXPECT_EQ(listed().size(), 4);
}

// "List all" clears the search, goes back to entry 0 and lists all five guests again, so the total
// returns to 14,000.
TEST_F(GuestListTest, ListAllEndsWithAnEmptySearchAndEveryGuest)
{
    choose(4);
    type("carl");
    ASSERT_EQ(listed(), QStringList{"Carl Lind"});
    Form1->list_show_all->OnClick(Form1->list_show_all);
    EXPECT_EQ(Form1->search_box->Text(), "");
    EXPECT_EQ(Form1->name_group->ItemIndex(), 0);
    EXPECT_EQ(listed().size(), 5);
    EXPECT_EQ(Form1->Label14->Caption(), "14,000.-");
}

// "o" lists Bob, Dora, Owes and Zero. Only Bob's 500 shows in the grid; a zero, a negative or a
// NULL amount shows as an empty cell.
TEST_F(GuestListTest, TheGridShowsPositiveAmountsOnly)
{
    folder.sql("INSERT INTO member (userid, name, money) VALUES (6, 'Zero', 0), (7, 'Owes', -5);");
    type("o");
    TADOQuery* q = Form1->ADOQuery1;
    QStringList cells;
    for (int r = 0; r < q->RecordCount(); ++r)
        cells << q->ValueAt(r, q->FieldByName("name")).toString() + "=" +
                     q->DisplayTextAt(r, q->FieldByName("money"));
    EXPECT_EQ(cells, (QStringList{"Bob=500", "Dora=", "Owes=", "Zero="}));
}

TEST_F(GuestListTest, NothingIsSearchedBeforeTheFirstGuestCount)
{
    // With Label12 emptied, typing leaves both the statement and the full five-guest list
    // untouched.
    Form1->Label12->SetCaption("");
    const QString before = Form1->ADOQuery1->SQLText();
    type("anna");
    EXPECT_EQ(Form1->ADOQuery1->SQLText(), before);
    EXPECT_EQ(listed().size(), 5);
}

} // namespace
