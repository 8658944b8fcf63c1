// The statistics report: its statements and figures for each search and group, the header row,
// the failures, and the printed report itself.
#include "designer/printing_fixture.h"
#include "platform/report_support.h"
#include "report/pdf_output.h"
#include "support/printed_date.h"
#include "toolkit/application.h"
#include "toolkit/extctrls.h"
#include "toolkit/menus.h"

#include <QAction>
#include <QLocale>
#include <QTest>

namespace {

// Each of the four text columns appears twice, first matched as typed and then matched within; the
// money column is not among them.
const QString kSearch = "(name like ? or lastname like ? or other_txt like ? or note like ?"
                        " or name like ? or lastname like ? or other_txt like ? or note like ?)";

// Four times as typed, then four times within.
QStringList searched(const QString& s)
{
    // The % signs on each side make LIKE match the text anywhere within a column.
    const QString within = "%" + s + "%";
    return {s, s, s, s, within, within, within, within};
}

// The lines of a page as a reader sees them: words of about the same height joined left to right.
QStringList lines(const PdfContent& pdf, int page)
{
    std::vector<PdfWord> words;
    std::copy_if(pdf.Words.begin(), pdf.Words.end(), std::back_inserter(words),
                 [&](const PdfWord& w) { return w.Page == page; });
    // Words whose tops differ by more than 3 points go by height; closer ones go left to right.
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::abs(a.YMin - b.YMin) > 3 ? a.YMin < b.YMin : a.XMin < b.XMin;
    });
    QStringList out;
    // A start of -100 lies far from any word top, so the first word always begins a new line.
    double top = -100;
    for (const PdfWord& w : words) {
        // A word within 3 points of the current line's top joins that line; for example, tops of
        // 100 and 101.5 share a line, while 105 starts a new one.
        if (std::abs(w.YMin - top) > 3) {
            out << w.Text;
            top = w.YMin;
        } else {
            out.back() += " " + w.Text;
        }
    }
    return out;
}

class StatisticsReportTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        // US English makes amounts print with comma groups, such as 1,500, which the expected
        // texts depend on.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Filter entries in name order: 2 Empty (5), 3 Family (7), 4 the quoted group (3).
    void start_seeded()
    {
        // In total: 1500 + 12000 + 250 = 13750 over five guests, three with money, and Bob and
        // Dora without. The quoted group name tests quotes and an ampersand.
        folder.sql("INSERT INTO mb_group VALUES (7, 'Family'), (3, 'Say \"hi\" & it''s'), (5, 'Empty');"
                   "INSERT INTO member (userid, name, lastname, other_txt, note, money, group_id) VALUES"
                   " (1, 'Anna', 'Berg', 'Table 1', 'vegan', 1500, 7),"
                   " (2, 'Bob', 'Stone', 'Say \"hi\"', NULL, NULL, 0),"
                   " (3, 'Carl', 'Lind', 'and it''s late', 'is an  aunt here', 12000, 3),"
                   " (4, 'Dora', 'Kaye', '', '', NULL, 7),"
                   " (5, 'Ian', 'Moss', NULL, NULL, 250, 0);");
        start();
    }
    // The user picks a filter entry, then types the search text.
    static void select(int entry, const QString& search)
    {
        // Filter entry 0 lists everyone and entry 1 the guests without a group (group_id 0), ahead
        // of the groups in name order.
        Form1->name_group->SetItemIndex(entry);
        Dispatch([] { Form1->name_group->OnCloseUp(Form1->name_group); });
        // The search text is typed after the group is applied, as a user would do.
        Form1->search_box->SetText(search);
    }
    static QString header()
    {
        // Reads the report's header row: the group shown and the keyword, separated by a bar.
        TADOQuery q("check");
        q.SetConnection(Form1->ADOConnection1);
        q.SetSQL("SELECT group_name_show_in_report, kw_now FROM for_report_show WHERE report_show_id = 1");
        q.Open();
        return q.Fields(0)->AsString() + "|" + q.Fields(1)->AsString();
    }
    static QString figures()
    {
        // The order is total money, guests, guests with money and guests without money, matching
        // the figures column of the cases.
        return QStringList{Form1->Report_Query->FieldByName("total_money")->AsString(),
                           Form1->Report_Query->FieldByName("total_card")->AsString(),
                           Form1->Report_Query2->FieldByName("have_money")->AsString(),
                           Form1->Report_Query3->FieldByName("no_money")->AsString()}
            .join('|');
    }
};

TEST_F(StatisticsReportTest, StatementsHeaderAndFiguresFollowTheSearchAndTheGroup)
{
    start_seeded();
    const struct {
        int entry;
        QString search;
        QString where; // the conditions before each query's own
        QStringList values;
        QString header, figures; // total money|guests|with money|without money
    } cases[] = {
        {0, "", "", {}, "List All|-", "13750|5|3|2"},
        {0, "   ", "", {}, "List All|-", "13750|5|3|2"},
        {0, "  aunt ", kSearch, searched("  aunt "), "List All|aunt", "12000|1|1|0"},
        {0, "an", kSearch, searched("an"), "List All|an", "13750|3|3|0"},
        {3, "an", kSearch + " and group_id = ?", searched("an") << "7", "Family|an", "1500|1|1|0"},
        {3, "\t", "group_id = ?", {"7"}, "Family|-", "1500|2|1|1"},
        {1, "", "group_id = ?", {"0"}, "NONE GROUP|-", "250|2|1|1"},
        // Quotes of either kind are values like any other.
        {0, "Say \"hi\"", kSearch, searched("Say \"hi\""), "List All|Say \"hi\"", "|1|0|1"},
        {4, " it's", kSearch + " and group_id = ?", searched(" it's") << "3", "Say \"hi\" & it's|it's",
         "12000|1|1|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("entry %1, search '%2'").arg(c.entry).arg(c.search).toStdString());
        select(c.entry, c.search);
        cards.clear();
        Form1->Button8Click(Form1->Image5);
        ASSERT_EQ(cards.size(), 1u) << dialogs.texts().join("; ").toStdString();
        // Builds the expected statement: the shared conditions, then the query's own, joined with
        // " and ". For example: the search, group_id = ? and money > 0.
        const auto statement = [&](const QString& select, const QString& own) {
            QStringList conditions;
            if (!c.where.isEmpty())
                conditions << c.where;
            if (!own.isEmpty())
                conditions << own;
            return conditions.isEmpty() ? select : select + " WHERE " + conditions.join(" and ");
        };
        EXPECT_EQ(Form1->Report_Query->SQLText(),
                  statement("SELECT SUM(money) AS total_money, COUNT(userid) AS total_card FROM member", ""));
        EXPECT_EQ(Form1->Report_Query2->SQLText(),
                  statement("SELECT COUNT(userid) AS have_money FROM member", "money > 0"));
        EXPECT_EQ(Form1->Report_Query3->SQLText(),
                  statement("SELECT COUNT(userid) AS no_money FROM member", "money is null"));
        // All three queries get the same parameter values, because their own conditions have none.
        for (TADOQuery* q : {Form1->Report_Query, Form1->Report_Query2, Form1->Report_Query3}) {
            EXPECT_EQ(value_texts(q->Parameters()), c.values);
            EXPECT_TRUE(q->Active());
        }
        EXPECT_EQ(figures(), c.figures);
        EXPECT_EQ(header(), c.header);
        EXPECT_FALSE(Form1->Report_Query4->Active());
        EXPECT_FALSE(Form1->RvProject1->Active());
        // The last statement run through cnn is the keyword update of the header row.
        EXPECT_EQ(Form1->cnn->SQLText(), "UPDATE for_report_show SET kw_now = ? WHERE report_show_id = 1");
    }
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
    EXPECT_EQ(Unit1::report_was_run, "yes");

    // What the report project can read through each connection.
    Form1->Report_Query4->Open();
    const std::pair<TADOQuery*, QStringList> columns[] = {
        {Form1->Report_Query, {"total_money", "total_card"}},
        {Form1->Report_Query2, {"have_money"}},
        {Form1->Report_Query3, {"no_money"}},
        {Form1->Report_Query4, {"report_show_id", "group_name_show_in_report", "kw_now"}},
    };
    for (const auto& [query, names] : columns) {
        QStringList fields;
        for (int i = 0; i < query->FieldCount(); ++i)
            fields << query->Fields(i)->FieldName();
        EXPECT_EQ(fields, names);
    }
}

TEST_F(StatisticsReportTest, ASearchThatMatchesOnlyMoneyFindsNoDataAndChangesNothing)
{
    start_seeded();
    // "120" matches only Carl's amount, 12000, which the list searches but the figures do not.
    select(0, "120");
    ASSERT_EQ(Form1->ADOQuery1->RecordCount(), 1) << "the list searches the amounts";
    Form1->ADOQuery1->SetRecNo(1);
    Form1->Button8Click(Form1->Image5);
    EXPECT_EQ(dialogs.texts(), QStringList{"No data in the system."});
    // The count runs first; with a count of 0 the run stops before it writes the header or fills
    // the three queries.
    EXPECT_EQ(Form1->cnn->SQLText(), "SELECT COUNT(userid) AS total_card FROM member WHERE " + kSearch);
    EXPECT_EQ(value_texts(Form1->cnn->Parameters()), searched("120"));
    EXPECT_FALSE(Form1->cnn->Active());
    EXPECT_TRUE(cards.empty());
    EXPECT_EQ(header(), "List All|-");
    for (TADOQuery* q : {Form1->Report_Query, Form1->Report_Query2, Form1->Report_Query3}) {
        EXPECT_EQ(q->SQLText(), "");
        EXPECT_FALSE(q->Active());
    }
    EXPECT_EQ(Unit1::report_was_run, "");
}

TEST_F(StatisticsReportTest, AMissingProjectIsReportedAfterTheFiguresAndTheHeader)
{
    start_seeded();
    // The project file is removed, so only the final step, loading the project, can fail.
    QFile::remove(folder.file("gstrp.rav"));
    select(3, "");
    Form1->Report1->Action()->trigger(); // View > Report
    EXPECT_EQ(dialogs.texts(), QStringList{"The following reporting project does not exist:\r\"" +
                                           folder.file("gstrp.rav") + "\""});
    EXPECT_FALSE(Form1->RvProject1->Active());
    EXPECT_EQ(Unit1::report_was_run, "");
    // Family holds Anna (1500) and Dora (no money), and these figures were written before the
    // project check.
    EXPECT_EQ(figures(), "1500|2|1|1");
    EXPECT_EQ(header(), "Family|-");
    EXPECT_TRUE(cards.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The header's group and keyword are written together or not at all: a report never shows one
// run's group over another run's keyword.
TEST_F(StatisticsReportTest, AHeaderWhoseKeywordIsRefusedKeepsItsGroupToo)
{
    start_seeded();
    // The trigger refuses any change to the keyword, so the header update fails after the group is
    // written.
    folder.sql("UPDATE for_report_show SET group_name_show_in_report = 'List All', kw_now = '-';"
               "CREATE TRIGGER no_keyword BEFORE UPDATE OF kw_now ON for_report_show"
               " BEGIN SELECT RAISE(ABORT, 'keyword refused'); END;");
    select(3, "");
    Dispatch([] { Form1->Report1->Action()->trigger(); });
    // The database's message appears with a full stop added.
    EXPECT_EQ(dialogs.texts(), QStringList{"keyword refused."});
    EXPECT_EQ(header(), "List All|-");
    // The failed update leaves no transaction open, and the header keeps both old values.
    EXPECT_FALSE(Form1->ADOConnection1->InTransaction());
    EXPECT_TRUE(cards.empty());
}

TEST_F(StatisticsReportTest, GoesWhereTheLastCardJobSentItsCards)
{
    start_seeded();
    Form1->print_coverClick(Form1->print_cover);
    Form1->Button8Click(Form1->Image5);
    // Moves to the last row so the card job prints one card.
    Form1->ADOQuery1->SetRecNo(Form1->ADOQuery1->RecordCount()); // one card
    Form6->print_start->Click();
    Form1->Button8Click(Form1->Image5);
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[1].dest, rdPreview);
    // Index 3 is the report made after the card job, which the test expects on the printer; index
    // 1 went to the preview.
    EXPECT_EQ(cards[3].dest, rdPrinter);
    // 8.27 inches is the width of an A4 sheet, which a card would not have.
    EXPECT_EQ(cards[3].doc.Sheets.front().Width, 8.27) << "the report, not a card";
    // Busy while the report is made; the preview waits for the user with the normal cursor.
    EXPECT_EQ(cards[1].cursor, Qt::ArrowCursor);
    EXPECT_EQ(cards[3].cursor, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The figures leave the amounts out of the search while the list's rows match them too: the table
// lists the guests the figures count, in the list's order, not the list.
TEST_F(StatisticsReportTest, TheTableListsTheGuestsTheFiguresCount)
{
    QString seed =
        "INSERT INTO member (userid, name, lastname, other_txt, note, money) VALUES"
        " (1, 'Anna', 'Berg', 'Window', 'Table 12', 1200), (2, 'Cleo', 'Marsh', 'Door', NULL, NULL),"
        " (3, 'Bob', 'Stone', 'Garden 12', NULL, 300);";
    // Guests 4 to 40 have amounts i*100 + 12, such as 412, which end in 12 and match the list's
    // search but not the figures' search.
    for (int i = 4; i <= 40; ++i)
        seed += QString("INSERT INTO member (userid, name, lastname, other_txt, money) VALUES"
                        " (%1, 'Guest', 'Hall', 'Hall', %2);")
                    .arg(i)
                    .arg(i * 100 + 12);
    folder.sql(seed);
    start();
    select(0, "12");
    Form1->ADOQuery1->SetSort("name DESC");
    // 37 Hall guests, plus Anna (her note) and Bob (his other text), make 39; Cleo matches
    // nothing.
    ASSERT_EQ(Form1->ADOQuery1->RecordCount(), 39) << "the list searches the amounts";
    Form1->Button8Click(Form1->Image5);
    ASSERT_EQ(cards.size(), 1u) << dialogs.texts().join("; ").toStdString();
    WritePdf(cards[0].doc, folder.file("report.pdf"), "report", [](int) {});
    const PdfContent pdf = ReadPdf(folder.file("report.pdf"));
    EXPECT_EQ(pdf.Pages.size(), 1u);
    // The first four lines (title, date, group, keyword) are skipped. Anna and Bob total 1,500,
    // both with money, and name DESC puts Bob first.
    EXPECT_EQ(lines(pdf, 1).mid(4).join("\n").toStdString(),
              QStringList({"2 1,500 2 0", "Guests Total money Guests with money Guests without money",
                           "Name Lastname Other text Money", "Bob Stone Garden 12 300",
                           "Anna Berg Window 1,200", "Page 1"})
                  .join("\n")
                  .toStdString());
    EXPECT_EQ(Form1->ADOQuery1->RecordCount(), 39);
}

// The largest total the database sums (the largest 64-bit integer) and the widest amounts stay
// within their box and their column.
TEST_F(StatisticsReportTest, TheWidestFiguresAndAmountsStayInTheirPlaces)
{
    // 99999999999999 + 9223272036854774308 + 1500 = 9223372036854775807, the largest 64-bit
    // integer.
    folder.sql("INSERT INTO member (userid, name, lastname, other_txt, money) VALUES"
               " (1, 'Anna', 'Berg', 'Table by the window on the left', 99999999999999),"
               " (2, 'Bob', 'Stone', 'Table by the window on the left', 9223272036854774308),"
               " (3, 'Carl', 'Lind', 'Table 4', 1500);");
    start();
    Form1->Button8Click(Form1->Image5);
    ASSERT_EQ(cards.size(), 1u) << dialogs.texts().join("; ").toStdString();
    WritePdf(cards[0].doc, folder.file("report.pdf"), "report", [](int) {});
    const PdfContent pdf = ReadPdf(folder.file("report.pdf"));
    SCOPED_TRACE(pdf.Text().toStdString());

    const PdfWord* total = pdf.Find("9,223,372,036,854,775,807");
    ASSERT_TRUE(total);
    // The figure box starts 2.48 inches in (178.56 points) and is 1.58 inches wide, ending at
    // 292.32 points.
    constexpr double boxLeft = (0.75 + 1.73) * 72, boxRight = boxLeft + 1.58 * 72;
    EXPECT_GE(total->XMin, boxLeft);
    EXPECT_LE(total->XMax, boxRight);
    for (const QString amount : {"99,999,999,999,999", "9,223,272,036,854,774,308"}) {
        const PdfWord* cell = pdf.Find(amount);
        ASSERT_TRUE(cell) << amount.toStdString();
        // The other text's last word on the same row ends before the amount begins.
        for (const PdfWord& w : pdf.Words) {
            // A word counts as on the same row if its bottom lies within 3 points of the amount's
            // bottom and it starts left of the amount.
            if (&w != cell && std::abs(w.YMax - cell->YMax) < 3 && w.XMin < cell->XMin) {
                // At least 3 points must separate the text before an amount from the amount
                // itself.
                EXPECT_LT(w.XMax + 3, cell->XMin)
                    << w.Text.toStdString() << " runs into " << amount.toStdString();
            }
        }
    }
}

// Totals of 14 and 15 digits, with and without cents (in halves and quarters, which the stored
// amounts keep exactly), stand clear of their box's borders.
TEST_F(StatisticsReportTest, TheLongestTotalsKeepClearOfTheirBoxBorders)
{
    const struct {
        const char* amounts;
        const char* total;
    } cases[] = {
        {"98765432109876.75", "98,765,432,109,876.75"},
        {"99999999999999, 99999999999999", "199,999,999,999,998"},
        {"499999999999999.5, 499999999999999.25", "999,999,999,999,998.75"},
    };
    // A sixteenth of an inch, in points.
    constexpr double kClear = 72.0 / 16;
    constexpr double boxLeft = (0.75 + 1.73) * 72, boxRight = boxLeft + 1.58 * 72;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        folder.sql("DELETE FROM member;");
        int userid = 0;
        for (const QString& amount : QString(c.amounts).split(", "))
            folder.sql(QString("INSERT INTO member (userid, name, money) VALUES (%1, 'Guest', %2);")
                           .arg(++userid)
                           .arg(amount));
        // The program starts once; later cases change the rows under the running program.
        if (c.total == cases[0].total)
            start();
        cards.clear();
        Form1->Button8Click(Form1->Image5);
        ASSERT_EQ(cards.size(), 1u) << dialogs.texts().join("; ").toStdString();
        WritePdf(cards[0].doc, folder.file("report.pdf"), "report", [](int) {});
        const PdfContent pdf = ReadPdf(folder.file("report.pdf"));
        const PdfWord* total = pdf.Find(c.total);
        ASSERT_TRUE(total) << pdf.Text().toStdString();
        EXPECT_GE(total->XMin, boxLeft + kClear);
        EXPECT_LE(total->XMax, boxRight - kClear);
    }
}

// Every guest of the selection in the list's order, over several sheets, each headed by the
// column titles and numbered at its foot.
TEST_F(StatisticsReportTest, ThePrintedReportListsEveryGuestUnderTheFigures)
{
    QString seed = "INSERT INTO mb_group VALUES (7, 'Family');";
    // Guests 1 to 120 are in Family, 121 to 130 in no group, and only odd-numbered guests have
    // money, 1000 times their number.
    for (int i = 1; i <= 130; ++i)
        seed += QString("INSERT INTO member (userid, name, lastname, other_txt, money, group_id) VALUES "
                        "(%1, 'Guest%2', 'Last%2', 'Table %3', %4, %5);")
                    .arg(i)
                    .arg(i, 3, 10, QChar('0'))
                    .arg(i % 12)
                    .arg(i % 2 ? QString::number(i * 1000) : "NULL")
                    .arg(i <= 120 ? 7 : 0);
    folder.sql(seed);
    start();
    // Entry 2 is Family, the only group here; "guest" matches every name.
    select(2, "guest");
    Form1->ADOQuery1->SetSort("userid DESC");
    // The current row is recorded to show that the report leaves the list where it was.
    const int current = Form1->ADOQuery1->RecNo();
    // The date is taken before printing, so printed_on_since still accepts a date that rolls over
    // during the run.
    const QDate first = QDate::currentDate();
    // A real mouse click on the button, not a direct call of its handler.
    QTest::mouseClick(Form1->Image5->Handle(), Qt::LeftButton);
    ASSERT_EQ(cards.size(), 1u) << dialogs.texts().join("; ").toStdString();
    const QString pdf_path = folder.file("report.pdf");
    WritePdf(cards[0].doc, pdf_path, "report", [](int) {});
    const PdfContent pdf = ReadPdf(pdf_path);

    ASSERT_GE(pdf.Pages.size(), 3u);
    // 8.27 inches is about 595.4 points.
    EXPECT_NEAR(pdf.Pages[0].width(), 8.27 * 72, 0.5);
    QStringList guests;
    for (int page = 1; page <= int(pdf.Pages.size()); ++page) {
        QStringList text = lines(pdf, page);
        SCOPED_TRACE(text.join("\n").toStdString());
        if (page == 1) {
            ASSERT_GE(text.size(), 7);
            EXPECT_EQ(text[0], "Guest List Report");
            EXPECT_TRUE(printed_on_since(first).contains(text[1])) << text[1].toStdString();
            EXPECT_EQ(text[2], "Group: Family");
            EXPECT_EQ(text[3], "Keyword: guest");
            // Guests, total money, with money, without: 60 odd guests gave 1,000 times their number.
            EXPECT_EQ(text[4], "120 3,600,000 60 60");
            EXPECT_EQ(text[5], "Guests Total money Guests with money Guests without money");
            // Dropping the figure titles, which begin with "Guests", keeps them from being counted
            // as guest rows below.
            text = text.mid(6);
        }
        ASSERT_GE(text.size(), 2);
        EXPECT_EQ(text.front(), "Name Lastname Other text Money");
        EXPECT_EQ(text.back(), QString("Page %1").arg(page));
        for (const QString& line : text) {
            if (line.startsWith("Guest"))
                guests << line;
        }
    }
    ASSERT_EQ(guests.size(), 120);
    for (int i = 120; i >= 1; --i) {
        const QString n = QString("%1").arg(i, 3, 10, QChar('0'));
        // Even-numbered guests have no money and end after their table; for example, guest 7 reads
        // "Guest007 Last007 Table 7 7,000".
        const QString money = i % 2 ? " " + QLocale().toString(i * 1000) : "";
        EXPECT_EQ(guests[120 - i], QString("Guest%1 Last%1 Table %2%3").arg(n).arg(i % 12).arg(money));
    }
    const QStringList last = lines(pdf, int(pdf.Pages.size()));
    // The line before "Page n" on the last sheet is the lowest guest, 001, with nothing after it.
    EXPECT_EQ(last.value(last.size() - 2), "Guest001 Last001 Table 1 1,000") << "nothing under the rows";
    EXPECT_EQ(Form1->ADOQuery1->RecNo(), current) << "the list stays on its guest";
}

// Guest lists are imported from Thai files: a Thai name prints in Thai letters, not in boxes.
TEST_F(StatisticsReportTest, AThaiNamePrintsInLettersOfAFaceThatHasThem)
{
    const QString name = QString::fromUtf8("สมชาย"), lastname = QString::fromUtf8("ใจดี");
    folder.sql(
        QString("INSERT INTO member (userid, name, lastname) VALUES (1, '%1', '%2');").arg(name, lastname));
    start();
    Form1->Button8Click(Form1->Image5);
    ASSERT_EQ(cards.size(), 1u) << dialogs.texts().join("; ").toStdString();
    const QString pdf_path = folder.file("report.pdf");
    WritePdf(cards[0].doc, pdf_path, "report", [](int) {});
    EXPECT_TRUE(lines(ReadPdf(pdf_path), 1).contains(name + " " + lastname));
    // pdffonts lists the fonts in the file; the Thai letters must come from Loma.
    QProcess fonts;
    fonts.start("pdffonts", {pdf_path});
    fonts.waitForFinished(30000);
    EXPECT_TRUE(fonts.readAllStandardOutput().contains("Loma"));
}

} // namespace
