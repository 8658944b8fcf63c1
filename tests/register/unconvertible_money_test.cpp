// Money that another tool stored as text that is no number: the grid shows the cell empty, the
// conversion error shows once in the default error box, and the program goes on.
#include "register/money_text.h"
#include "register/register_fixture.h"
#include "toolkit/application.h"
#include "toolkit/dbgrid.h"
#include "toolkit/stdctrls.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>

namespace {

class UnconvertibleMoney : public RegisterTest {
protected:
    static QTableView* view() { return static_cast<QTableView*>(Form1->DBGrid1->Handle()); }
    // The grid's text for the guest's money, as it paints it.
    static QString money_cell(int userid)
    {
        TADOQuery* q = Form1->ADOQuery1;
        int row = 0;
        while (q->ValueAt(row, q->FieldByName("userid")).toInt() != userid)
            ++row;
        int column = 0;
        while (Form1->DBGrid1->Columns(column)->FieldName() != "money")
            ++column;
        return view()
            ->model()
            ->index(row, view()->horizontalHeader()->logicalIndex(column))
            .data()
            .toString();
    }
    // Paints the whole grid offscreen, then lets what the paint queued run.
    static void paint_grid()
    {
        Form1->SetClientWidth(1600);
        pump();
        view()->viewport()->grab();
        pump();
    }
};

TEST_F(UnconvertibleMoney, TheGridShowsTheCellEmptyAndTheErrorOnceAfterItsPaint)
{
    folder.sql("INSERT INTO member (userid, name, lastname, money) VALUES (1, 'Ann', 'Lee', 100),"
               " (2, 'Bo', 'Marsh', 'lots');");
    start();
    paint_grid();
    paint_grid();
    EXPECT_EQ(dialogs.texts(), QStringList{"'lots' is not a valid floating point value."});
    EXPECT_EQ(money_cell(1), "100");
    EXPECT_EQ(money_cell(2), "");

    // The program goes on: the next list build lists both guests.
    Dispatch([] { Form1->list_show_allClick(nullptr); });
    paint_grid();
    EXPECT_EQ(listed(), (QStringList{"Ann Lee", "Bo Marsh"}));
}

TEST_F(UnconvertibleMoney, AListBuildThatEndsOnTheGuestShowsTheErrorAndTheProgramGoesOn)
{
    start_with("INSERT INTO member (userid, name, lastname, money) VALUES (1, 'Ann', 'Lee', 100),"
               " (2, 'Bo', 'Marsh', 'lots');");
    Dispatch([] { Form1->search_box->SetText("Bo"); });
    paint_grid();
    EXPECT_EQ(dialogs.texts(), QStringList{"'lots' is not a valid floating point value."});
    EXPECT_EQ(listed(), QStringList{"Bo Marsh"});
    EXPECT_EQ(Form1->Label1->Caption(), "Bo Marsh");

    Dispatch([] { Form1->search_box->SetText(""); });
    paint_grid();
    EXPECT_EQ(listed(), (QStringList{"Ann Lee", "Bo Marsh"}));
    EXPECT_EQ(money_cell(2), "");
}

TEST_F(UnconvertibleMoney, TheCountAndTheTotalOfTheAmountsThatConvertAreShown)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The first guest, current at start, is the one whose amount is text.
    folder.sql("INSERT INTO member (userid, name, lastname, money) VALUES (1, 'Bo', 'Marsh', 'lots'),"
               " (2, 'Ann', 'Lee', 100), (3, 'Cy', 'Oh', 1e400), (4, 'Di', 'Ross', 2500);");
    start();
    paint_grid();
    EXPECT_EQ(Form1->Label12->Caption(), "4");
    EXPECT_EQ(Form1->Label14->Caption(), "2,600.-");
    EXPECT_EQ(money_cell(3), "");
    EXPECT_EQ(money_cell(4), "2,500");
    EXPECT_EQ(dialogs.texts(), (QStringList{"'lots' is not a valid floating point value.",
                                            "'inf' is not a valid currency value."}));
    dialogs.boxes.clear();

    // The search works, and its total leaves out what does not convert.
    Dispatch([] { Form1->search_box->SetText("o"); });
    paint_grid();
    EXPECT_EQ(listed(), (QStringList{"Bo Marsh", "Cy Oh", "Di Ross"}));
    EXPECT_EQ(Form1->Label12->Caption(), "3");
    EXPECT_EQ(Form1->Label14->Caption(), "2,500.-");
    EXPECT_EQ(money_cell(3), "");
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
}

// Amounts that each convert but whose sum is past the largest amount: the count stays, the total
// shows nothing rather than a wrapped number, and the error shows once.
TEST_F(UnconvertibleMoney, ATotalPastTheLargestAmountShowsTheCountAndTheErrorOnce)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    folder.sql("INSERT INTO member (userid, name, lastname, money) VALUES (1, 'Ann', 'Lee', 5e33),"
               " (2, 'Bo', 'Marsh', 5e33), (3, 'Cy', 'Oh', 5e33), (4, 'Di', 'Ross', 5e33);");
    start();
    paint_grid();
    EXPECT_EQ(Form1->Label12->Caption(), "4");
    EXPECT_EQ(Form1->Label14->Caption(), "");
    EXPECT_EQ(dialogs.texts(), QStringList{"The total money is past the largest amount."});
    dialogs.boxes.clear();

    // A total that fits is shown again, and the same overflow gives no second box.
    Dispatch([] { Form1->search_box->SetText("Ann"); });
    paint_grid();
    EXPECT_EQ(Form1->Label14->Caption(), money_text(Currency::FromDouble(5e33)) + ".-");
    Dispatch([] { Form1->search_box->SetText(""); });
    paint_grid();
    EXPECT_EQ(Form1->Label12->Caption(), "4");
    EXPECT_EQ(Form1->Label14->Caption(), "");
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join("; ").toStdString();
}

} // namespace
