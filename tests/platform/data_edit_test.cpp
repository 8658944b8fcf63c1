// Inserting, editing, posting and deleting through the current row, and the notifications.
#include "data_fixture.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

// The key rule: highest key + 1, read on the scratch query just before the insert.
int NewKey(TADOQuery& cnn, const QString& table, const QString& key)
{
    // Sorting descending makes the first row the highest key; on an empty table the test expects a
    // result of 1.
    cnn.SetSQL(QString("SELECT %1 FROM %2 ORDER BY %1 DESC;").arg(key, table));
    cnn.Open();
    const int k = cnn.FieldByName(key)->AsInteger() + 1;
    cnn.Close();
    return k;
}

// Inserts a row with only the key and name set, then posts it at once.
void AddGuest(TADOQuery& q, int key, const QString& name)
{
    q.Insert();
    q.FieldByName("userid")->SetAsInteger(key);
    q.FieldByName("name")->SetAsString(name);
    q.Post();
}

} // namespace

TEST_F(DataTest, NewKeysStartAtOneAndTheHighestDeletedKeyIsGivenOutAgain)
{
    TADOQuery cnn("cnn");
    cnn.SetConnection(&conn);
    EXPECT_EQ(NewKey(cnn, "member", "userid"), 1);
    EXPECT_EQ(NewKey(cnn, "mb_group", "group_id"), 1);

    // Each guest is posted before the next key is read, so the keys come out as 1, 2, 3.
    open("SELECT * FROM member ORDER BY userid");
    for (const char* name : {"Ann", "Bob", "Cleo"})
        AddGuest(q, NewKey(cnn, "member", "userid"), name);
    EXPECT_EQ(db.scalar("SELECT group_concat(userid) FROM member"), "1,2,3");

    ASSERT_EQ(q.FieldByName("userid")->AsInteger(), 3); // the last insert is current
    q.Delete();
    // Deleting 3 makes 2 the highest key, so 3 is handed out again.
    EXPECT_EQ(NewKey(cnn, "member", "userid"), 3);
    q.First(); // deleting a lower key does not free it
    ASSERT_EQ(q.FieldByName("userid")->AsInteger(), 1);
    q.Delete();
    // Only the highest key matters; with rows 2 and 3 gone, the highest is 2 and the next key is 3
    // again.
    EXPECT_EQ(NewKey(cnn, "member", "userid"), 3);
}

TEST_F(DataTest, InsertedRowIsStoredAtOnceAndShowsTheColumnDefaults)
{
    db.exec(kGuests);
    open("SELECT * FROM member ORDER BY userid");
    // Row 2 is made current first to show that the insert does not go in at the current position.
    q.SetRecNo(2);
    q.Insert();
    EXPECT_EQ(q.State(), dsInsert);
    EXPECT_EQ(q.RecordCount(), 5);
    EXPECT_EQ(q.RecNo(), 5); // at the end, whichever row was current
    q.FieldByName("userid")->SetAsInteger(9);
    q.FieldByName("name")->SetAsString("Eve");
    q.Post();
    EXPECT_EQ(q.State(), dsBrowse);
    EXPECT_EQ(q.FieldByName("name")->AsString(), "Eve"); // stays current
    EXPECT_EQ(q.RecNo(), 5);
    // Only userid and name were set, so group_id shows the column default of 0 and money stays
    // NULL.
    EXPECT_EQ(q.FieldByName("group_id")->AsInteger(), 0);
    EXPECT_TRUE(q.FieldByName("money")->IsNull());
    EXPECT_EQ(
        db.scalar(
            "SELECT name || '/' || group_id || '/' || ifnull(money, 'null') FROM member WHERE userid = 9"),
        "Eve/0/null");
}

TEST_F(DataTest, EditWritesOnlyTheCurrentRowByItsKey)
{
    db.exec(kGuests + "INSERT INTO member (userid, name) VALUES (5, 'bob');");
    // A snapshot of every other row shows afterwards that the post touched only userid 2.
    const QString others =
        db.scalar("SELECT group_concat(userid || name || ifnull(money, ''), ',') FROM member "
                  "WHERE userid <> 2");
    // The filter matches two rows, and the first one, userid 2, is the one being edited.
    open("SELECT * FROM member WHERE name = 'bob' ORDER BY userid");
    ASSERT_EQ(q.RecordCount(), 2);
    q.Edit();
    EXPECT_EQ(q.State(), dsEdit);
    // An amount set as currency reads back as the text '12.25' and is stored as 12.25.
    q.FieldByName("money")->SetAsCurrency(Currency::FromString("12.25"));
    q.FieldByName("note")->Clear();
    q.FieldByName("lastname")->SetAsString("Marsh-Lee");
    q.Post();
    EXPECT_EQ(q.FieldByName("money")->AsString(), "12.25");
    EXPECT_EQ(db.scalar("SELECT lastname || '/' || money || '/' || ifnull(note, 'null') FROM member "
                        "WHERE userid = 2"),
              "Marsh-Lee/12.25/null");
    EXPECT_EQ(db.scalar("SELECT group_concat(userid || name || ifnull(money, ''), ',') FROM member "
                        "WHERE userid <> 2"),
              others);

    // Whole amounts are stored as integers, "" empties a number column.
    q.Edit();
    // '250' is whole, so typeof reports integer rather than real.
    q.FieldByName("money")->SetAsString("250");
    q.Post();
    EXPECT_EQ(db.scalar("SELECT typeof(money) || money FROM member WHERE userid = 2"), "integer250");
    q.Edit();
    // Empty text stores NULL in the number column rather than 0 or ''.
    q.FieldByName("money")->SetAsString("");
    q.Post();
    EXPECT_EQ(db.scalar("SELECT typeof(money) FROM member WHERE userid = 2"), "null");

    // Moving on posts a pending edit.
    q.Edit();
    q.FieldByName("name")->SetAsString("Robert");
    // No Post is called here; Next stores the edit by itself.
    q.Next();
    EXPECT_EQ(db.scalar("SELECT name FROM member WHERE userid = 2"), "Robert");
}

TEST_F(DataTest, EditOnAnEmptyResultStartsAnInsert)
{
    open("SELECT * FROM mb_group");
    // There is no row to edit, so Edit switches to insert state.
    q.Edit();
    EXPECT_EQ(q.State(), dsInsert);
    q.FieldByName("group_id")->SetAsInteger(1);
    q.FieldByName("group_name")->SetAsString("Friends");
    q.Post();
    EXPECT_EQ(db.scalar("SELECT group_name FROM mb_group WHERE group_id = 1"), "Friends");
}

TEST_F(DataTest, FailedPostLeavesTheRowInInsertOrEdit)
{
    db.exec(kGuests);
    open("SELECT * FROM member ORDER BY userid");
    q.Insert();
    q.FieldByName("userid")->SetAsInteger(1);
    EXPECT_EQ(FailureOf([&] { q.Post(); }), "UNIQUE constraint failed: member.userid");
    EXPECT_EQ(q.State(), dsInsert);
    q.FieldByName("userid")->SetAsInteger(7);
    q.Post();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM member"), "5");

    q.First();
    q.Edit();
    // Changing row 1's key to 2 clashes too, and Cancel restores the original key.
    q.FieldByName("userid")->SetAsInteger(2);
    EXPECT_EQ(FailureOf([&] { q.Post(); }), "UNIQUE constraint failed: member.userid");
    EXPECT_EQ(q.State(), dsEdit);
    q.Cancel();
    EXPECT_EQ(q.FieldByName("userid")->AsInteger(), 1);

    // A cancelled insert leaves no row behind and the row current before it is current again.
    q.SetRecNo(2);
    q.Insert();
    q.Cancel();
    EXPECT_EQ(q.RecordCount(), 5);
    EXPECT_EQ(q.RecNo(), 2);
}

TEST_F(DataTest, DeleteRemovesTheRowAtOnceAndANeighbourBecomesCurrent)
{
    db.exec(kGuests);
    open("SELECT * FROM member ORDER BY userid");
    q.SetRecNo(2);
    q.Delete();
    // After deleting row 2 of 1..4, the next row, userid 3, becomes current.
    EXPECT_EQ(q.FieldByName("userid")->AsInteger(), 3); // the next row
    q.Last();
    q.Delete();
    EXPECT_EQ(q.FieldByName("userid")->AsInteger(), 3); // no next row: the previous one
    EXPECT_EQ(db.scalar("SELECT group_concat(userid) FROM member"), "1,3");
    // The last two deletes empty the result, which then reports Eof and a count of 0.
    q.Delete();
    q.Delete();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM member"), "0");
}

TEST_F(DataTest, DataChangeIsRaisedWhereTheRowOrItsValuesChange)
{
    db.exec(kGuests);
    TDataSource source("DataSource1");
    source.SetDataSet(&q);
    QStringList changes, events;
    // OnDataChange gets a null field when the row changes, recorded as '-', and the field itself
    // when a value changes.
    source.OnDataChange = [&](TField* f) { changes << (f ? f->FieldName() : "-"); };
    // The listener records every event, including Closed, which OnDataChange does not report.
    source.AddListener([&](TDataEvent e, TField*) { events << QString::number(int(e)); });

    struct Step {
        const char* what;
        std::function<void()> action;
        QStringList changes;
    };
    // Moving by 0, Next at the end and Close change no row or value, so they raise no
    // OnDataChange; setting two fields raises it twice, once per field.
    const Step steps[] = {
        {"open", [&] { open("SELECT * FROM member ORDER BY userid"); }, {"-"}},
        {"next", [&] { q.Next(); }, {"-"}},
        {"move by 0", [&] { q.MoveBy(0); }, {}},
        {"last", [&] { q.Last(); }, {"-"}},
        {"next at end", [&] { q.Next(); }, {}},
        {"insert", [&] { q.Insert(); }, {"-"}},
        {"set fields",
         [&] { q.FieldByName("userid")->SetAsInteger(8), q.FieldByName("name")->SetAsString("Al"); },
         {"userid", "name"}},
        {"post", [&] { q.Post(); }, {"-"}},
        {"edit", [&] { q.Edit(); }, {"-"}},
        {"clear", [&] { q.FieldByName("note")->Clear(); }, {"note"}},
        {"post", [&] { q.Post(); }, {"-"}},
        {"sort", [&] { q.SetSort("name DESC"); }, {"-"}},
        {"delete", [&] { q.Delete(); }, {"-"}},
        {"close", [&] { q.Close(); }, {}},
    };
    // The changes are cleared before each step, so every step is checked on its own.
    for (const Step& s : steps) {
        changes.clear();
        s.action();
        EXPECT_EQ(changes, s.changes) << s.what;
    }
    // Viewers hear the close as well.
    EXPECT_EQ(events.last(), QString::number(int(TDataEvent::Closed)));
}

TEST_F(DataTest, ExecutedStatementsCarryTheirValuesBound)
{
    db.exec(kGuests);
    // The values bind to the '?' marks in order, and ExecSQL returns the number of rows it
    // changed.
    q.SetSQL("UPDATE mb_group SET group_name = ? WHERE group_id = ?", {"Close family", 1});
    EXPECT_EQ(q.ExecSQL(), 1);
    EXPECT_EQ(db.scalar("SELECT group_name FROM mb_group WHERE group_id = 1"), "Close family");
    q.SetSQL("UPDATE for_report_show SET kw_now = '-' WHERE report_show_id = 1"); // no values
    EXPECT_EQ(q.ExecSQL(), 1);
    // One value for two marks is refused.
    q.SetSQL("UPDATE mb_group SET group_name = ? WHERE group_id = ?", {"x"});
    EXPECT_EQ(FailureOf([&] { q.ExecSQL(); }), "The statement takes 2 values, 1 given");
    // Two statements in one are refused before either runs, as the unchanged member count shows.
    q.SetSQL("UPDATE mb_group SET group_name = 'a'; DELETE FROM member");
    EXPECT_EQ(FailureOf([&] { q.ExecSQL(); }), "Characters found after the end of the statement");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM member"), "4");
}

// Another program renames a column the query shows: the row is stored, then reading it back fails.
// The row is no longer pending, so the next change of it is posted by a move like any other.
TEST_F(DataTest, ARowStoredBeforeItsReadBackFailedDoesNotHoldBackTheNextChange)
{
    db.exec(kGuests);
    open("SELECT * FROM member ORDER BY userid");
    const std::vector<std::pair<const char*, std::function<void()>>> stores = {
        {"insert",
         [&] {
             q.Insert();
             q.FieldByName("userid")->SetAsInteger(7);
         }},
        {"edit", [&] { q.Edit(); }},
    };
    for (const auto& [name, start] : stores) {
        SCOPED_TRACE(name);
        q.Last();
        // With note renamed, the query's read-back of the stored row fails on 'no such column:
        // note'.
        db.exec("ALTER TABLE member RENAME COLUMN note TO remark");
        start();
        q.FieldByName("money")->SetAsInteger(300);
        // The post fails, yet the state is dsBrowse: the row is stored and is no longer pending.
        EXPECT_EQ(FailureOf([&] { q.Post(); }), "no such column: note");
        EXPECT_EQ(q.State(), dsBrowse);
        db.exec("ALTER TABLE member RENAME COLUMN remark TO note");

        // The next edit is posted by First alone, and userid 7 then holds 400; in the second pass,
        // Last lands on the row 7 inserted in the first pass.
        q.Edit();
        q.FieldByName("money")->SetAsInteger(400);
        q.First();
        EXPECT_EQ(db.scalar("SELECT money FROM member WHERE userid = 7"), "400");
    }
}
