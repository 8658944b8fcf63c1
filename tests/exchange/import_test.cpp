// Import: refusal, failures, the refused row, a round trip, and a kill part-way.
#include "exchange/exchange_fixture.h"
#include "exchange/gst_file.h"
#include "support/temp_database.h"
#include "system/held_locks.h"
#include "toolkit/application.h"
#include "toolkit/stdctrls.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A failing ASSERT here returns only from this helper; the calling test carries on and then fails
// on the file it expected.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(ExchangeTest, ImportRefusedWhileRegisterHoldsAGuest)
{
    start_with("INSERT INTO member (userid, name) VALUES (5, 'Ann');");
    // The register already holds guest 5, so the import is refused before any open dialog runs.
    import_from(QString(KRV_SOURCE_DIR) + "/tests/exchange/files/crlf.gst");
    EXPECT_EQ(dialogs.texts(),
              QStringList{"You have already the name list in the system.\rIf you would like to "
                          "Add new Data,\rPlease Select the \"Add New Data\" from the Main Menu."});
    EXPECT_EQ(dialogs.openRuns, 0);
    // guests() gives key|name|last name|other text|email for each stored row, the same shape the
    // round-trip test builds.
    EXPECT_EQ(guests(), QStringList{"5|Ann|||"});
}

TEST_F(ExchangeTest, ImportOfMissingFileStoresNothing)
{
    start_with("");
    // A missing file gives one error box with the text of ENOENT, and nothing is stored.
    import_from(folder.file("missing.gst"));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon, TMsgIcon::Error);
    EXPECT_TRUE(dialogs.boxes[0].text.contains("No such file or directory"));
    EXPECT_TRUE(guests().isEmpty());
}

TEST_F(ExchangeTest, FileThatIsNotAGuestListIsRefusedStoringNothing)
{
    const QByteArray ann = "1\tAnn2\tLee3\t4\t5\t\r\n";
    const struct {
        QByteArray bytes;
        QString why;
    } cases[] = {
        {ann + QByteArray("\x7f"
                          "ELF\x02\x01\x01\0\0\0\r\n",
                          12),
         "Line 2 holds characters that are not text."},
        {"1\tAnn\x81\x82\r\n" + ann, "Line 1 holds characters that are not text."},
        {ann + ann + "1\t" + QByteArray(kGstFieldLimit + 1, 'x') + "2\t3\t4\t5\t",
         QString("Line 3 holds a text longer than %1 characters.").arg(kGstFieldLimit)},
        {QByteArray(kGstFieldLimit + 1, 'x'),
         QString("Line 1 holds a text longer than %1 characters.").arg(kGstFieldLimit)},
    };
    start_with("");
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        write_file(folder.file("list.gst"), c.bytes);
        import_from(folder.file("list.gst"));
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.why.toStdString();
        EXPECT_EQ(dialogs.boxes[0].icon, TMsgIcon::Error);
        EXPECT_EQ(dialogs.boxes[0].text,
                  "The file \"" + folder.file("list.gst") + "\" is not a Guest list.\r" + c.why);
        EXPECT_TRUE(guests().isEmpty());
        // Besides storing nothing, a refusal must leave the grid empty and take off the busy
        // cursor.
        EXPECT_EQ(Form1->ADOQuery1->RecordCount(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Only a regular file is read, and only up to a size no guest list comes near: a FIFO would hold the
// program until someone writes to it, a device would fill its memory.
TEST_F(ExchangeTest, ImportReadsOnlyARegularFileOfASaneSize)
{
    start_with("");
    const QString fifo = folder.file("pipe.gst"), device = folder.file("zero.gst"),
                  null = folder.file("null.gst"), huge = folder.file("huge.gst");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    ASSERT_TRUE(QFile::link("/dev/null", null));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize makes a file one byte over the limit without writing any content.
        ASSERT_TRUE(f.resize(kGstFileLimit + 1));
    }
    // Shifting out 20 bits gives the limit in MiB; for example, a limit of 8388608 bytes would
    // read "8 MiB".
    const QString big = QString("is larger than %1 MiB.").arg(kGstFileLimit >> 20);
    const struct {
        QString file, why;
    } cases[] = {
        {fifo, "is not a regular file."},
        {null, "is not a regular file."},
        {device, "is not a regular file."},
        {huge, big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        dialogs.boxes.clear();
        // A reader stuck on the FIFO is let go after a while, so that the test ends and fails.
        std::atomic<bool> done{false};
        // The thread polls every 20 ms until the import returns or 5 seconds pass, then opens the
        // FIFO for writing without blocking. A reader stuck opening the FIFO can then go on, and
        // it reads end of file once the FIFO is closed. With no reader, the open fails and nothing
        // happens.
        std::thread rescue([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!done && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
        import_from(c.file);
        // The thread runs for every case; for files other than the FIFO it sees done within one
        // poll.
        done = true;
        rescue.join();
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].icon, TMsgIcon::Error);
        EXPECT_EQ(dialogs.boxes[0].text, "The file \"" + c.file + "\" " + c.why);
        EXPECT_TRUE(guests().isEmpty());
    }
}

// Whatever the register holds, its export imports as the same guests.
TEST_F(ExchangeTest, EveryExportedTextImportsAsItWas)
{
    const QString longest(32767, QChar(0x0E01)); // as much as an edit box takes
    // The 1139- and 5000-character texts test length. Names with digits such as "Ann1" put a digit
    // next to the following tag, written "Ann12" then a tab. The last rows test both kinds of
    // quote through SQL and the file.
    const QStringList texts[] = {
        {QString(1139, 'o'), "Lee", "Table", "a@example.org"},
        {"Ann", longest, QString("x").repeated(5000), ""},
        {"Ann1", "Lee2", "Table 3", "a4@example.org"},
        {"Bo5", "Kim4", "Table 5", "b1"},
        {"Cy2", "Park1", "5", "c5"},
        {"\"Dee\"", "O'Neil", "'single' \"double\"", "\"d\"@example.org"},
        {"สมชาย", "ใจดี", "โต๊ะ 3", "somchai@example.org"},
    };
    QStringList expected;
    QString seed;
    for (int i = 0; i < int(std::size(texts)); ++i) {
        QStringList quoted;
        // t is a copy, so doubling its single quotes for the SQL literal leaves texts unchanged
        // for the expected rows.
        for (QString t : texts[i])
            quoted << "'" + t.replace("'", "''") + "'";
        seed += QString("INSERT INTO member (userid, name, lastname, other_txt, email) VALUES (%1, %2);")
                    .arg(i + 1)
                    .arg(quoted.join(", "));
        expected << QString::number(i + 1) + "|" + texts[i].join('|');
    }
    start_with(seed);
    ASSERT_EQ(guests(), expected);
    // Sorting by ascending key makes the export order the insert order, so the keys 1 to 7 given
    // on reimport match the expected rows.
    Form1->ADOQuery1->SetSort("userid ASC");
    export_and_import_again();
    EXPECT_EQ(dialogs.texts(), QStringList{"Import Guest list Completed."});
    EXPECT_EQ(guests(), expected);
}

// What the grid and the card see of the cursor when they hear from the guest query.
TEST_F(ExchangeTest, BusyCursorWhileImportOrExportRuns)
{
    start_with("");
    std::vector<int> heard;
    // Each data event tells the listener the current override cursor's shape, or -1 when none is
    // set.
    const int listener = Form1->DataSource1->AddListener([&](TDataEvent, TField*) {
        const QCursor* c = QApplication::overrideCursor();
        heard.push_back(c ? c->shape() : -1);
    });
    import_from(QString(KRV_SOURCE_DIR) + "/tests/exchange/files/crlf.gst");
    export_to(folder.file("out.gst"));
    Form1->DataSource1->RemoveListener(listener);
    EXPECT_EQ(messages(), (QStringList{"Import Guest list Completed.", "Export the Guest list finished."}));
    ASSERT_FALSE(heard.empty());
    // Every event heard came under the wait cursor, and none remains afterwards.
    EXPECT_EQ(heard, std::vector<int>(heard.size(), Qt::WaitCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExchangeTest, FieldLimitCountsCharacters)
{
    start_with("");
    // Each emoji is 4 bytes in the file and 2 QChar units in a QString, yet a field of
    // kGstFieldLimit emoji is accepted just like kGstFieldLimit plain letters.
    const QString emoji = QString("😀").repeated(kGstFieldLimit);
    write_file(folder.file("list.gst"),
               "1\t" + QByteArray(kGstFieldLimit, 'x') + "2\t" + emoji.toUtf8() + "3\t4\t5\t\r\n");
    import_from(folder.file("list.gst"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Import Guest list Completed."});
    EXPECT_EQ(guests(), QStringList{"1|" + QString(kGstFieldLimit, 'x') + "|" + emoji + "||"});
}

// Reading the database as a guest list would drop the engine's locks when the file closes.
TEST_F(ExchangeTest, ImportOfTheDatabaseItselfIsRefusedAndItsLocksStay)
{
    start_with("");
    const QByteArray db = QFile::encodeName(folder.file("control.orac"));
    // The engine holds locks on the database and its -shm file before the import.
    ASSERT_EQ(ProcessHoldsLocks({db, db + "-shm"}), true);
    import_from(folder.file("control.orac"));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon, TMsgIcon::Error);
    // The refusal carries the text of EBUSY, and the locks are checked again afterwards.
    EXPECT_TRUE(dialogs.boxes[0].text.contains("Device or resource busy"))
        << dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(ProcessHoldsLocks({db, db + "-shm"}), true);
    EXPECT_TRUE(guests().isEmpty());
}

TEST_F(ExchangeTest, RefusedRowEndsImportKeepingRowsBeforeIt)
{
    // The trigger aborts the insert of the row named Refused, which is the second line of the
    // file.
    folder.sql("CREATE TRIGGER refuse BEFORE INSERT ON member WHEN NEW.name = 'Refused'"
               " BEGIN SELECT RAISE(ABORT, 'name refused'); END;");
    start_with("");
    write_file(folder.file("list.gst"),
               "1\tAnn2\t3\t4\t5\t\r\n1\tRefused2\t3\t4\t5\t\r\n1\tBo2\t3\t4\t5\t\r\n");
    import_from(folder.file("list.gst"));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon, TMsgIcon::Error);
    EXPECT_TRUE(dialogs.boxes[0].text.contains("name refused"));
    // The import ends at the refused row: Ann, stored before it, stays and Bo is never stored. No
    // transaction is left open, the cursor is restored and the query is browsing again.
    EXPECT_FALSE(Form1->ADOConnection1->InTransaction());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Form1->ADOQuery1->State(), dsBrowse);
    EXPECT_EQ(listed(), QStringList{"Ann "});
    // A second connection sees only what was committed.
    TADOConnection other("other");
    other.SetConnectionString(kConnectionString);
    TADOQuery stored("stored");
    stored.SetConnection(&other);
    stored.SetSQL("SELECT group_concat(userid || name) AS g FROM member");
    stored.Open();
    // The only committed row has key 1 and name Ann.
    EXPECT_EQ(stored.FieldByName("g")->AsString(), "1Ann");
}

TEST_F(ExchangeTest, ImportOnAFullDiskListsNothingAndCanRunAgain)
{
    start_with("");
    QByteArray file;
    for (int i = 1; i <= 2000; ++i)
        file += QString("1\tGuest %1\t2\tLee3\t4\t5\t\r\n").arg(i).toUtf8();
    write_file(folder.file("big.gst"), file);
    // No page more than the file has now.
    Form1->ADOConnection1->Execute("PRAGMA max_page_count = 1");
    import_from(folder.file("big.gst"));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon, TMsgIcon::Error);
    EXPECT_EQ(dialogs.boxes[0].text, "database or disk is full.");
    // Unlike the refused row, this failure leaves no guest stored at all; the count label reads 0
    // and the name label a single space.
    EXPECT_TRUE(guests().isEmpty());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(Form1->Label12->Caption(), "0");
    EXPECT_EQ(Form1->Label1->Caption(), " ");

    // With the page cap raised, the same file imports fully, so the failure left nothing that
    // blocks a second run.
    Form1->ADOConnection1->Execute("PRAGMA max_page_count = 1000000");
    dialogs.boxes.clear();
    import_from(folder.file("big.gst"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Import Guest list Completed."});
    EXPECT_EQ(guests().size(), 2000);
    EXPECT_EQ(listed().size(), 2000);
    EXPECT_EQ(Form1->Label12->Caption(), "2000");
}

TEST_F(ExchangeTest, ExportThenImportGivesSameTextsInExportedOrder)
{
    start_with("INSERT INTO mb_group VALUES (1, 'Family');"
               "INSERT INTO member (userid, name, lastname, other_txt, note, email, money, group_id) VALUES"
               " (3, 'สมชาย', 'ใจดี', 'โต๊ะ 3', 'n', 'somchai@example.org', 500, 1),"
               " (7, 'José', 'Müller', 'Café', NULL, NULL, NULL, 0),"
               " (9, 'Ольга', 'Иванова', 'Table 4', 'x', 'olga@example.org', 20, 1);");
    // Sorting by name descending lists the Thai name first, then the Cyrillic, then the Latin;
    // exported keeps that listing to compare after the round trip.
    Form1->ADOQuery1->SetSort("name DESC");
    const QStringList exported = listed();

    export_and_import_again();
    EXPECT_EQ(dialogs.texts(), QStringList{"Import Guest list Completed."});
    // The reimported rows get keys 1 to 3 in the exported order, not their old keys 3, 9 and 7.
    EXPECT_EQ(guests(), (QStringList{"1|สมชาย|ใจดี|โต๊ะ 3|somchai@example.org",
                                     "2|Ольга|Иванова|Table 4|olga@example.org", "3|José|Müller|Café|"}));
    // The file does not carry note, money or group, so every row comes back with NULL note and
    // money and group 0.
    EXPECT_EQ(rows("SELECT DISTINCT quote(note) || quote(money) || group_id FROM member"),
              QStringList{"NULLNULL0"});
    EXPECT_EQ(listed(), exported);
    // The first row is current, and its name and last name fill the card's label.
    EXPECT_EQ(Form1->ADOQuery1->RecNo(), 1);
    EXPECT_EQ(Form1->Label1->Caption(), "สมชาย ใจดี");
    EXPECT_EQ(Form1->Label12->Caption(), "3");
}

TEST(ImportKill, KilledImportLeavesRegisterEmpty)
{
    TempDatabase db;
    QByteArray file;
    for (int i = 1; i <= 10000; ++i)
        file += QString("1\tGuest %1\t2\tLee3\t4\t5\t\r\n").arg(i).toUtf8();
    write_file(db.dir() + "/big.gst", file);
    // The killed program's single-instance record goes with the test.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    // The child is killed while storing the first, the middle and the last of the 10000 rows.
    for (const int kill_at : {1, 5000, 10000}) {
        QProcess importer;
        importer.setProcessEnvironment(env);
        importer.setWorkingDirectory(db.dir());
        // The child starts the program in the database's folder and imports big.gst. It prints
        // kill_at and kills itself with SIGKILL when the member row with that key is inserted.
        importer.start(GST_IMPORTER, {db.dir() + "/big.gst", QString::number(kill_at)});
        ASSERT_TRUE(importer.waitForFinished(60000));
        // A crash exit together with the printed key shows the kill came at the intended row;
        // stderr holds the boxes shown if the child was not killed.
        EXPECT_EQ(importer.exitStatus(), QProcess::CrashExit)
            << importer.readAllStandardError().toStdString();
        EXPECT_EQ(importer.readAllStandardOutput().trimmed().toInt(), kill_at);
        // After every kill the database is intact and holds no member, so no row of an unfinished
        // import was committed.
        EXPECT_EQ(db.scalar("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(db.scalar("SELECT count(*) FROM member"), "0") << "killed after row " << kill_at;
    }
}
