// Export: refusal, what is written and where, the search box afterwards, failures.
#include "exchange/exchange_fixture.h"
#include "exchange/gst_file.h"
#include "support/small_file_system.h"
#include "toolkit/application.h"
#include "toolkit/menus.h"
#include "toolkit/stdctrls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <functional>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Guest 0 is never written; Bo's NULL columns give empty fields; Ann's blanks stay.
const QString kSeed =
    "INSERT INTO member (userid, name, lastname, other_txt, note, email, money, group_id) VALUES"
    " (0, 'Zero', 'Key', '', '', NULL, NULL, 0),"
    " (1, ' Ann ', 'Lee', 'Table 4', 'vegan', 'ann@example.org', 1500, 1),"
    " (2, 'Bo', NULL, NULL, NULL, NULL, NULL, 0);";
// Ann's expected line as the export writes it: each of the tags 1 to 5 is followed by a tab and
// then a text, so "Table 4" followed by tag 4 reads "Table 44". Her money 1500 and her note
// "vegan" from the seed appear nowhere, and the line ends with CR LF.
const QByteArray kAnnLine = "1\t Ann 2\tLee3\tTable 44\tann@example.org5\t\r\n";
// Bo's line has the same five tags but nothing after the name, because his NULL columns come out
// as empty texts. It is 14 bytes long, against Ann's 42.
const QByteArray kBoLine = "1\tBo2\t3\t4\t5\t\r\n";

} // namespace

// Each pair is a name typed in the save dialog and the file the export really writes. A name with
// no extension gets ".gst", "guests.txt" has its extension swapped, and "/d.x/list" shows that a
// dot in a folder name is not taken as an extension.
TEST(ExportTarget, ChosenNameLosesItsExtensionAndGainsGst)
{
    for (const auto& [chosen, target] : {std::pair{"/d/list", "/d/list.gst"},
                                         {"/d/list.gst", "/d/list.gst"},
                                         {"/d/guests.txt", "/d/guests.gst"},
                                         {"/d/a.gst.b.gst", "/d/a.b.gst"},
                                         {"/d.x/list", "/d.x/list.gst"}})
        EXPECT_EQ(gst_target(chosen), target) << chosen;
}

// With nothing in the register, the refusal comes before any save dialog, so no dialog run is
// counted and no file appears.
TEST_F(ExchangeTest, ExportRefusedOnEmptyRegister)
{
    start_with("");
    export_to(folder.file("list"));
    EXPECT_EQ(dialogs.texts(),
              QStringList{"No data in the system.\rPlease select \"Import\" or \"Add New Data\" "
                          "from the Main Munu."});
    EXPECT_EQ(dialogs.saveRuns, 0);
    EXPECT_FALSE(QFile::exists(folder.file("list.gst")));
}

TEST_F(ExchangeTest, ExportWritesListedGuestsInGridOrderIntoChosenFolder)
{
    start_with(kSeed);
    QDir().mkpath(folder.file("out"));
    const QString cwd = QDir::currentPath();
    // Sorting the grid by descending key puts Bo before Ann, so the file follows the grid's order
    // rather than key order; the unsorted tests below expect Ann first.
    Form1->ADOQuery1->SetSort("userid DESC");
    export_to(folder.file("out/guests.txt"));
    EXPECT_EQ(bytes(folder.file("out/guests.gst")), kBoLine + kAnnLine);
    EXPECT_EQ(messages(), QStringList{"Export the Guest list finished."});
    // The chosen folder must not become the process's working directory.
    EXPECT_EQ(QDir::currentPath(), cwd);
    EXPECT_TRUE(Form1->search_box->Focused());
}

TEST_F(ExchangeTest, ExportOfSearchWithoutMatchWritesEmptyFileThenListsAll)
{
    start_with(kSeed);
    Form1->search_box->SetText("nobody");
    // The filter "nobody" leaves no row listed, yet the file is written empty instead of being
    // refused like the empty register.
    ASSERT_EQ(Form1->ADOQuery1->RecordCount(), 0);
    export_to(folder.file("none"));
    EXPECT_EQ(bytes(folder.file("none.gst")), QByteArray());
    EXPECT_EQ(messages(), QStringList{"Export the Guest list finished."});
    // After the export the filter is dropped and all three seeded rows are listed again, guest 0
    // among them, though the file never holds it.
    EXPECT_EQ(Form1->search_box->Text(), "");
    EXPECT_EQ(Form1->ADOQuery1->RecordCount(), 3);
}

TEST_F(ExchangeTest, CancelledExportStillEmptiesAndFocusesSearchBox)
{
    start_with(kSeed);
    Form1->search_box->SetText("Bo");
    Dispatch([] { Form1->kr_export->Click(); }); // no file queued: the user cancels
    // The save dialog ran once and, when cancelled, showed no box; the search box is still emptied
    // and focused, as after a finished export.
    EXPECT_EQ(dialogs.saveRuns, 1);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(Form1->search_box->Text(), "");
    EXPECT_TRUE(Form1->search_box->Focused());
    EXPECT_EQ(Form1->ADOQuery1->RecordCount(), 3);
}

// One question, about the file that the export writes, whatever name the user typed; No keeps the
// file as it is.
TEST_F(ExchangeTest, TheExportAsksOnceAboutTheFileItWrites)
{
    start_with(kSeed);
    {
        QFile old(folder.file("guests.gst"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    // Each case queues one typed name and one answer. In the question, %1 stands for the folder,
    // and "<missing>" is what bytes() is compared with when no file exists.
    const struct {
        const char* chosen;
        bool yes;
        const char* question;
        QByteArray written;
    } cases[] = {
        {"guests", false, "\"%1guests.gst\" already exists.\rDo you want to replace it?", "kept"},
        {"guests.txt", true, "\"%1guests.gst\" already exists.\rDo you want to replace it?",
         kAnnLine + kBoLine},
        {"new", false, "\"%1new.gst\" does not exist.\rCreate the file?", "<missing>"},
        {"new.gst", true, "\"%1new.gst\" does not exist.\rCreate the file?", kAnnLine + kBoLine},
    };
    // The cases run in order on one folder. The first must find "kept" untouched before the second
    // replaces it, and the third must leave new.gst absent so that the fourth is again asked
    // whether to create it.
    for (const auto& c : cases) {
        // The boxes are cleared on each pass, so boxes[0] is this pass's question.
        dialogs.boxes.clear();
        dialogs.saveFiles.push_back(folder.file(c.chosen));
        dialogs.confirmAnswers.push_back(c.yes);
        // After No, the file dialog shows again, finds no name queued and is cancelled, which ends
        // the pass without writing.
        Dispatch([] { Form1->kr_export->Click(); });
        ASSERT_FALSE(dialogs.boxes.empty()) << c.chosen;
        EXPECT_EQ(dialogs.boxes[0].icon, TMsgIcon::Question) << c.chosen;
        EXPECT_EQ(dialogs.boxes[0].text, QString(c.question).arg(folder.path())) << c.chosen;
        EXPECT_EQ(messages(), c.yes ? QStringList{"Export the Guest list finished."} : QStringList())
            << c.chosen;
        // The name before the first dot plus ".gst" gives the file that is written, e.g.
        // "guests.txt" gives "guests.gst". This works here because the chosen names carry no
        // folder.
        const QString target = QString(c.chosen).section('.', 0, 0) + ".gst";
        EXPECT_EQ(bytes(folder.file(target)), c.written) << c.chosen;
        // No file is ever created under the typed name without its extension.
        EXPECT_FALSE(QFile::exists(folder.file("guests"))) << c.chosen;
        EXPECT_TRUE(Form1->search_box->Focused()) << c.chosen;
    }
}

// Another tool stored text that is no number as money: the card cannot follow the last row.
TEST_F(ExchangeTest, AnExportThatEndsOnUnconvertibleMoneyShowsTheErrorAndFinishes)
{
    // Bo's money holds the text 'lots'. The file does not carry money, but the card, which shows
    // the last row, cannot convert it.
    start_with("INSERT INTO member (userid, name, money) VALUES (1, 'Ann', 100), (2, 'Bo', 'lots');");
    dialogs.boxes.clear();
    export_to(folder.file("list"));
    // pump() lets queued events run, so the card's error box, raised after the export's own
    // message, is counted too.
    pump();
    // Both rows are still written; Ann's has an empty last name, other text and email.
    EXPECT_EQ(bytes(folder.file("list.gst")), "1\tAnn2\t3\t4\t5\t\r\n" + kBoLine);
    EXPECT_EQ(messages(), (QStringList{"Export the Guest list finished.",
                                       "'lots' is not a valid floating point value."}));
    EXPECT_TRUE(Form1->search_box->Focused());
}

// A failure part-way leaves no part of a list: the file is not there, or holds what it held before,
// and nothing else is left in its folder.
TEST_F(ExchangeTest, AFailedExportLeavesNoFileBehind)
{
    start_with(kSeed);
    SmallFileSystem small(64);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // A file size limit just above the first line stands in for a full disk where none can be mounted.
    const rlimit limited{rlim_t(kAnnLine.size() + 4), old.rlim_max};
    // Ignoring SIGXFSZ makes the oversized write fail with EFBIG, shown as "File too large",
    // instead of ending the test process.
    std::signal(SIGXFSZ, SIG_IGN);
    const struct {
        const char* name;
        QString folder;
        std::function<void()> fail, undo;
        const char* error;
    } cases[] = {
        {"full disk", small.path(), [&] { small.fill(); }, [&] { small.free_space(); },
         "No space left on device"},
        {"file size limit", folder.path(), [&] { setrlimit(RLIMIT_FSIZE, &limited); },
         [&] { setrlimit(RLIMIT_FSIZE, &old); }, "File too large"},
    };
    for (const auto& c : cases) {
        // When the small file system cannot be set up, the full-disk case is reported as left out
        // rather than failed.
        if (c.folder == small.path() && !small.unavailable().isEmpty()) {
            std::cout << "[ NOTE ] " << c.name << " left out: " << small.unavailable().toStdString() << "\n";
            continue;
        }
        // Each way of failing is tried twice: once with no list.gst beforehand, and once over a
        // file holding "kept", which must come through unchanged.
        for (const QByteArray& before : {QByteArray("<missing>"), QByteArray("kept")}) {
            SCOPED_TRACE(std::string(c.name) + ", file before: " + before.toStdString());
            const QString target = c.folder + "/list.gst";
            QFile::remove(target);
            if (before != "<missing>") {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(before);
            }
            // This is the folder's file list before the export; comparing it afterwards shows that
            // no temporary or partial file was left.
            const QStringList files = QDir(c.folder).entryList(QDir::Files);
            dialogs.boxes.clear();
            // The failure is set up just before the export and undone just after it, so the checks
            // below and the next pass can write again.
            c.fail();
            export_to(c.folder + "/list");
            c.undo();
            const QStringList shown = messages();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].contains(c.error)) << shown[0].toStdString();
            // The last box shown carries the error icon.
            EXPECT_EQ(dialogs.boxes.back().icon, TMsgIcon::Error);
            EXPECT_EQ(bytes(target), before);
            EXPECT_EQ(QDir(c.folder).entryList(QDir::Files), files);
        }
    }
    dialogs.boxes.clear();
    // A folder that does not exist makes the export fail too, with the text of ENOENT in the
    // single message shown.
    export_to(folder.file("missing/list"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("No such file or directory")) << messages()[0].toStdString();
}

// No to replacing the file goes back to the file dialog, where another name can be chosen.
// A FIFO or a device under the chosen name is refused, not replaced and not opened.
TEST_F(ExchangeTest, AnExportOverSomethingThatIsNotAFileIsRefused)
{
    start_with(kSeed);
    const QString fifo = folder.file("pipe.gst");
    // A FIFO and a symbolic link to /dev/null take the names the export will write.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = folder.file("null.gst");
    ASSERT_TRUE(QFile::link("/dev/null", device));
    for (const QString& target : {fifo, device}) {
        SCOPED_TRACE(target.toStdString());
        dialogs.boxes.clear();
        // Dropping ".gst" from the name makes the export add it back, so the export aims at the
        // FIFO or the link.
        export_to(target.chopped(4));
        EXPECT_EQ(messages(), QStringList{QString("The file \"%1\" is not a regular file.").arg(target)});
    }
    // The FIFO is still a FIFO, the link still points at /dev/null, and /dev/null is still a
    // character device, so nothing was renamed over or replaced.
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QFileInfo(device).symLinkTarget(), "/dev/null");
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(ExchangeTest, NoToTheExportsQuestionChoosesAnotherName)
{
    start_with(kSeed);
    {
        QFile old(folder.file("guests.gst"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    // The first name meets the existing file and gets No; the file dialog then runs again, and the
    // second name, a new file, gets Yes.
    dialogs.saveFiles = {folder.file("guests"), folder.file("others")};
    dialogs.confirmAnswers = {false, true};
    Dispatch([] { Form1->kr_export->Click(); });
    EXPECT_EQ(dialogs.saveRuns, 2);
    EXPECT_EQ(bytes(folder.file("guests.gst")), "kept");
    EXPECT_EQ(bytes(folder.file("others.gst")), kAnnLine + kBoLine);
    EXPECT_EQ(messages(), QStringList{"Export the Guest list finished."});
    EXPECT_TRUE(Form1->search_box->Focused());
}

// The same with the window system's dialogs: after No the file dialog shows again in the folder
// chosen, on the name chosen.
TEST_F(ExchangeTest, NoInTheWindowSystemsDialogsShowsTheFileDialogAgain)
{
    start_with(kSeed);
    {
        QFile old(folder.file("guests.gst"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    // Without the scripted dialogs the program shows real Qt dialogs, which the timer below drives
    // the way a user would.
    SetDialogs(nullptr); // the fixture's come back below
    QStringList seen;
    QString reopened_on;
    QTimer poll;
    // Every 20 ms the active modal dialog, if there is one, is answered; seen keeps one entry per
    // dialog handled, in order.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        // More than eight steps means the expected path was missed. Rejecting each dialog then
        // lets the export end, so the expectations can report what was seen.
        if (seen.size() > 8) { // gone astray: cancel whatever shows, so that the export ends
            qobject_cast<QDialog*>(w)->reject();
            return;
        }
        if (auto* d = qobject_cast<QFileDialog*>(w)) {
            auto* name = d->findChild<QLineEdit*>("fileNameEdit");
            auto* buttons = d->findChild<QDialogButtonBox*>("buttonBox");
            // The dialog may still be building its children; returning lets a later tick try
            // again.
            if (!name || !buttons)
                return;
            seen << "file dialog";
            // On the second file dialog, the preselected file shows whether the dialog reopened on
            // the name typed first.
            if (seen.size() > 1)
                reopened_on = d->selectedFiles().value(0);
            // As the user types a name and presses Save.
            name->setText(folder.file(seen.size() == 1 ? "guests" : "others"));
            buttons->button(QDialogButtonBox::Save)->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            seen << box->text();
            // Step 2 is the replace question, answered No, and step 4 is the create question,
            // answered Yes. Any other box, such as the finished message, gets OK. Button texts
            // include the "&" of their shortcut.
            const QString answer = seen.size() == 2 ? "&No" : seen.size() == 4 ? "&Yes" : "OK";
            for (QAbstractButton* b : box->buttons())
                if (b->text() == answer)
                    b->click();
        }
    });
    poll.start(20);
    Dispatch([] { Form1->kr_export->Click(); });
    poll.stop();
    SetDialogs(&dialogs);
    EXPECT_EQ(
        seen,
        (QStringList{"file dialog",
                     "\"" + folder.file("guests.gst") + "\" already exists.\rDo you want to replace it?",
                     "file dialog", "\"" + folder.file("others.gst") + "\" does not exist.\rCreate the file?",
                     "Export the Guest list finished."}));
    // The reopened dialog offers "guests" as it was typed, not "guests.gst".
    EXPECT_EQ(reopened_on, folder.file("guests"));
    EXPECT_EQ(bytes(folder.file("guests.gst")), "kept");
    EXPECT_EQ(bytes(folder.file("others.gst")), kAnnLine + kBoLine);
}
