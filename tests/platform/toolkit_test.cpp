// The window toolkit's event rules, boxes, dispatcher, activation and focus.
#include "support/logged_lines.h"
#include "support/program_fixture.h"
#include "system/sysutils.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/extctrls.h"
#include "toolkit/stdctrls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Each test makes sure the application exists. The dialogs member records the boxes and
// confirmations the code asks for, in boxes and texts(), instead of showing them.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override { test_application(); }
    ScriptedDialogs dialogs;
};

// Setting a property to the value it already holds fires nothing. The combo's OnCloseUp and
// OnSelect stay silent when the program sets the index.
TEST_F(ToolkitTest, PropertiesFireEventsOnlyOnChange)
{
    TForm form;
    int clicks = 0, changes = 0, edits = 0;
    auto* box = new TCheckBox(&form);
    box->OnClick = [&](TObject*) { ++clicks; };
    auto* bar = new TTrackBar(&form);
    bar->SetRange(0, 3);
    bar->OnChange = [&](TObject*) { ++changes; };
    auto* edit = new TEdit(&form);
    edit->OnChange = [&](TObject*) { ++edits; };
    auto* combo = new TComboBox(&form);
    int combo_events = 0;
    combo->OnCloseUp = [&](TObject*) { ++combo_events; };
    combo->OnSelect = [&](TObject*) { ++combo_events; };

    // The box is already unchecked, so no click fires.
    box->SetChecked(false);
    EXPECT_EQ(clicks, 0);
    box->SetChecked(true);
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);

    // 7 is clamped to the range 0..3, giving 3 and the first change. Setting 3 again is no change.
    // -2 clamps to 0, the second change.
    bar->SetPosition(7);
    EXPECT_EQ(bar->Position(), 3);
    bar->SetPosition(3);
    bar->SetPosition(-2);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(changes, 2);

    edit->SetText("a");
    edit->SetText("a");
    edit->SetText("");
    EXPECT_EQ(edits, 2);

    combo->Add("one");
    combo->Add("two");
    combo->SetItemIndex(1);
    // Processes queued events, so a signal arriving late would still be counted.
    QApplication::processEvents();
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "two");
    EXPECT_EQ(combo_events, 0);
}

TEST_F(ToolkitTest, KeyboardSelectionOfAClosedListIsReported)
{
    TForm form;
    auto* combo = new TComboBox(&form);
    combo->Add("one");
    combo->Add("two");
    combo->SetItemIndex(0);
    int selects = 0;
    combo->OnSelect = [&](TObject*) { ++selects; };
    form.Show();
    // Down on a closed list moves from 0 to 1 and counts as a user selection, unlike SetItemIndex.
    QTest::keyClick(combo->Handle(), Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(selects, 1);
}

TEST_F(ToolkitTest, CloseUpOnlyAfterTheListWasDroppedDown)
{
    TForm form;
    auto* combo = new TComboBox(&form);
    combo->Add("one");
    int closeUps = 0;
    combo->OnCloseUp = [&](TObject*) { ++closeUps; };
    form.Show();
    // Disabling and enabling the form without ever opening the list must not fire OnCloseUp.
    form.SetEnabled(false);
    form.SetEnabled(true);
    QApplication::processEvents();
    EXPECT_EQ(closeUps, 0);

    auto* widget = static_cast<QComboBox*>(combo->Handle());
    // Opening and then closing the popup gives exactly one close-up.
    widget->showPopup();
    widget->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(closeUps, 1);
}

// Dispatch runs the handler and turns an escaping Exception into an error box captioned with the
// application title. A full stop is added only after a final letter or digit: "code 9" becomes
// "code 9.", while "(x)" and "a," stay as they are.
TEST_F(ToolkitTest, DefaultErrorBoxAddsAFullStopAfterLettersAndDigits)
{
    Application->SetTitle("Title");
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {{"Disk full", "Disk full."}, {"Done.", "Done."}, {"Stop!", "Stop!"},
                 {"code 9", "code 9."},       {"(x)", "(x)"},     {"a,", "a,"}};
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        Dispatch([&] { throw Exception(c.message); });
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.message;
        EXPECT_EQ(dialogs.boxes[0].text, c.shown);
        EXPECT_EQ(dialogs.boxes[0].caption, "Title");
        EXPECT_EQ(dialogs.boxes[0].icon, TMsgIcon::Error);
    }
    dialogs.boxes.clear();
    // EAbort is silent: no box at all.
    Dispatch([] { throw EAbort(); });
    EXPECT_TRUE(dialogs.boxes.empty());
}

// With no box to show it in, a failure still leaves a line on the standard error stream.
TEST_F(ToolkitTest, AFailureWhoseBoxCannotBeShownIsLogged)
{
    // A dialog provider whose Box itself throws, standing for a display that cannot show boxes.
    struct NoBoxes : ScriptedDialogs {
        void Box(const QString&, const QString&, TMsgIcon) override { throw Exception("no display"); }
    };
    // Captures the lines written to standard error so they can be compared below.
    LoggedLines logged;
    {
        NoBoxes none;
        Dispatch([] { throw Exception("Disk full"); });
    }
    // Once none is gone, the fixture's dialogs are set again so later boxes are recorded.
    SetDialogs(&dialogs);
    EXPECT_EQ(logged.text(), "The error box for \"Disk full\" could not be shown: no display");
}

TEST_F(ToolkitTest, AHandlerThatThrowsLeavesTheProgramRunning)
{
    TForm form;
    auto* button = new TButton(&form);
    int runs = 0;
    // A std::runtime_error, not an Exception, is also caught and shown as its message with a full
    // stop. The button keeps working for the second click.
    button->OnClick = [&](TObject*) {
        ++runs;
        throw std::runtime_error("broken");
    };
    form.Show();
    QTest::mouseClick(button->Handle(), Qt::LeftButton);
    QTest::mouseClick(button->Handle(), Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(dialogs.texts(), QStringList({"broken.", "broken."}));
}

TEST_F(ToolkitTest, ClosingADialogActivatesTheMainWindowExactlyOnce)
{
    TForm main;
    TForm dialog;
    int mainActivations = 0, dialogActivations = 0;
    main.OnActivate = [&](TObject*) { ++mainActivations; };
    dialog.OnActivate = [&](TObject*) { ++dialogActivations; };
    dialog.OnClose = [&](TObject*) { main.SetEnabled(true); };
    main.Show();
    EXPECT_EQ(mainActivations, 1);
    for (int round = 1; round <= 3; ++round) {
        // Main is disabled while the dialog is up; the dialog's OnClose enables it again. Over
        // three rounds, each close reactivates main exactly once.
        main.SetEnabled(false);
        dialog.Show();
        QApplication::processEvents();
        EXPECT_EQ(dialogActivations, round);
        dialog.Close();
        QApplication::processEvents();
        EXPECT_FALSE(dialog.Visible());
        EXPECT_EQ(mainActivations, 1 + round);
        EXPECT_EQ(Application->ActiveForm(), &main);
    }
}

TEST_F(ToolkitTest, AFixedDialogIsAsWideAndHighAsItsClientArea)
{
    TForm dialog;
    dialog.SetClientWidth(417);
    dialog.SetClientHeight(217);
    // With bsDialog, the outer window's size equals the client size of 417 x 217.
    dialog.SetBorderStyle(bsDialog);
    dialog.Show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.Handle()->window()->size(), QSize(417, 217));
    dialog.Hide();
}

TEST_F(ToolkitTest, FocusIsRefusedForHiddenOrDisabledControls)
{
    TForm form;
    auto* edit = new TEdit(&form);
    auto* other = new TEdit(&form);
    form.Show();
    edit->SetFocus();
    EXPECT_TRUE(edit->Focused());
    EXPECT_FALSE(other->Focused());
    other->SetVisible(false);
    // Focusing a hidden control throws Exception with this message. Focusing a control on a
    // disabled form throws too.
    try {
        other->SetFocus();
        FAIL() << "focus on a hidden control";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot focus a disabled or invisible window");
    }
    form.SetEnabled(false);
    EXPECT_THROW(edit->SetFocus(), Exception);
}

// Typing into an edit that got the focus from the program or from the keyboard replaces its text; a
// click places the caret.
TEST_F(ToolkitTest, AnEditSelectsItsTextUnlessAClickGaveItTheFocus)
{
    TForm form;
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    auto* first = new TEdit(&form);
    auto* second = new TEdit(&form);
    second->SetTop(40);
    form.Show();
    // Waits until the form is active so focus and key events reach the edits.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Handle()));
    first->SetText("300");
    first->SetFocus();
    // Focus set by the program selects "300", so typing "77" replaces it.
    QTest::keyClicks(first->Handle(), "77");
    EXPECT_EQ(first->Text().toStdString(), "77");

    second->SetText("abc");
    // Tab moves the focus to second, which selects "abc", so "x" replaces it.
    QTest::keyClick(first->Handle(), Qt::Key_Tab);
    ASSERT_TRUE(second->Focused());
    QTest::keyClicks(second->Handle(), "x");
    EXPECT_EQ(second->Text().toStdString(), "x");

    first->SetText("12");
    // A click near the right end places the caret after "12", so typing appends and gives "123".
    QTest::mouseClick(first->Handle(), Qt::LeftButton, {}, QPoint(first->Width() - 2, first->Height() / 2));
    ASSERT_TRUE(first->Focused());
    QTest::keyClicks(first->Handle(), "3");
    EXPECT_EQ(first->Text().toStdString(), "123");
    form.Hide();
}

// The form frees what is still listed when it goes: a control freed before must not be among them.
TEST_F(ToolkitTest, AControlFreedOnItsOwnLeavesItsParent)
{
    TForm form;
    auto* panel = new TPanel(&form);
    auto* kept = new TEdit(panel);
    // An edit created and deleted at once must leave the panel's list, which then holds only kept.
    delete new TEdit(panel);
    EXPECT_EQ(panel->Controls(), std::vector<TControl*>{kept});
}

// Its widget goes with it: no widget left on the form leads back to the freed control, not even
// one that had the focus.
TEST_F(ToolkitTest, AControlFreedOnItsOwnTakesItsWidget)
{
    TForm form;
    auto* panel = new TPanel(&form);
    auto* kept = new TEdit(panel);
    auto* gone = new TEdit(panel);
    form.Show();
    gone->SetFocus();
    // QPointer becomes null when the widget is destroyed. This shows that deleting the control
    // took its widget with it, even while that widget had the focus.
    QPointer<QWidget> widget = gone->Handle();
    delete gone;
    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(form.Handle()->findChildren<QLineEdit*>(),
              QList<QLineEdit*>{static_cast<QLineEdit*>(kept->Handle())});
    kept->SetFocus();
    EXPECT_EQ(form.ActiveControl(), kept);
}

TEST_F(ToolkitTest, TheLengthLimitCountsCharactersAndNeverSplitsOne)
{
    TForm form;
    auto* edit = new TEdit(&form);
    // The limit of 3 counts characters: the face counts as one, although it is two UTF-16 units.
    edit->SetMaxLength(3);
    auto* line = static_cast<QLineEdit*>(edit->Handle());
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const struct {
        QString before, typed, after;
    } cases[] = {
        {"ab", face, "ab" + face},
        {"ab" + face, "c", "ab" + face},
        {"", face + face + face + face, face + face + face},
        {"a", "b" + face + "c", "ab" + face},
        {"", "abcd", "abc"},
    };
    for (const auto& c : cases) {
        line->setText(c.before);
        // Puts the caret at the end and inserts as typing would. For "a" + "b", face, "c", the
        // result keeps "ab" and the face, then drops "c" as the fourth character.
        line->end(false);
        line->insert(c.typed);
        EXPECT_EQ(edit->Text(), c.after) << (c.before + "+" + c.typed).toStdString();
    }
}

TEST_F(ToolkitTest, TheFontDialogOffersNoEffects)
{
    // The existing comment covers why. The poll below collects the visible checkboxes, which in
    // QFontDialog are the effects options, then accepts the dialog.
    SetDialogs(nullptr); // the window system's dialogs; the fixture's come back below
    QStringList effects;
    bool shown = false;
    QTimer poll;
    // Polls every 20 ms for the modal font dialog, since Execute blocks until the dialog is
    // closed.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        shown = true;
        for (QCheckBox* box : d->findChildren<QCheckBox*>())
            if (box->isVisibleTo(d))
                effects << box->text();
        d->accept();
    });
    poll.start(20);
    TFontDialog dialog;
    dialog.Font = MakeFont("Verdana", 12, fsBold, clBlack);
    const bool chosen = dialog.Execute();
    SetDialogs(&dialogs);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(effects, QStringList());
}

// OK without a change gives back the face, style and size the dialog opened on, whatever the face
// calls its styles, by its family name alone where that name gives the same face; a face that is not
// installed, or a generic name, comes back as the face that draws it. The sample shows its text whole.
TEST_F(ToolkitTest, TheFontDialogOpensOnTheGivenStyleAndShowsItsSample)
{
    SetDialogs(nullptr);
    const struct {
        QString face;
        TFontStyles style;
        QString shown;        // the dialog's name for it
        QString kept;         // the name OK gives back
        bool standIn = false; // another face draws it: it is not installed, or only a generic name
    } cases[] = {
        {"DejaVu Serif", 0, "Book", "DejaVu Serif"},
        {"DejaVu Serif", fsBold, "Bold", "DejaVu Serif"},
        {"DejaVu Serif", fsBold | fsItalic, "Bold Italic", "DejaVu Serif"},
        {"DejaVu Sans", fsItalic, "Oblique", "DejaVu Sans"},
        {"URW Gothic [urw]", fsBold, "Demi", "URW Gothic [urw]"},
        {"URW Gothic [urw]", fsItalic, "Book Oblique", "URW Gothic [urw]"},
        {"URW Gothic [UKWN]", fsBold, "Demi", "URW Gothic"},
        {"DejaVu Serif Condensed", fsBold, "Bold", "DejaVu Serif Condensed"},
        {"DejaVu Serif Condensed", fsItalic, "Italic", "DejaVu Serif Condensed"},
        {"MS Sans Serif", fsBold, "Bold", "DejaVu Sans", true}, // as the tests' fonts stand in
        {"Sans Serif", fsBold, "Bold", "DejaVu Sans", true},
        {"Serif", fsBold | fsItalic, "Bold Italic", "DejaVu Serif", true},
        {"Monospace", fsBold, "Bold", "DejaVu Sans Mono", true},
    };
    for (const auto& c : cases) {
        const bool here =
            c.standIn ? QFontInfo(QFont(c.face)).family() == c.kept : QFontDatabase::hasFamily(c.face);
        if (!QFontDatabase::hasFamily(c.kept) || !here)
            continue; // the faces here are other ones
        SCOPED_TRACE((c.face + " " + c.shown).toStdString());
        QString shown, sample;
        int room = 0, needed = 1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            // styleName is the dialog's own name for the selected style, for example "Book" for
            // plain DejaVu Serif and "Demi" for bold URW Gothic.
            shown = d->currentFont().styleName();
            for (QGroupBox* box : d->findChildren<QGroupBox*>()) {
                if (auto* edit = box->findChild<QLineEdit*>(); edit && box->isVisibleTo(d)) {
                    sample = edit->text();
                    // room is the sample edit's inner height and needed is the line height of its
                    // font; room below needed means the sample is clipped.
                    room = edit->contentsRect().height();
                    needed = QFontMetrics(edit->font()).height();
                }
            }
            d->accept();
        });
        poll.start(20);
        TFontDialog dialog;
        dialog.Font = MakeFont(c.face, 16, c.style, clBlack);
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(dialog.Font.Name, c.kept);
        EXPECT_EQ(dialog.Font.Style, c.style);
        EXPECT_EQ(dialog.Font.Size, 12);
        EXPECT_FALSE(sample.isEmpty());
        EXPECT_GE(room, needed) << "the sample's text is cut";
    }
    SetDialogs(&dialogs);
}

TEST_F(ToolkitTest, TerminateOnlyQueuesTheQuitThatEndsTheLoop)
{
    TForm main;
    TForm dialog;
    bool went_on = false;
    // Terminate inside a handler only queues the quit. The rest of the handler still runs, Run
    // returns, and the dialog shown earlier stays visible.
    main.OnActivate = [&](TObject*) {
        dialog.Show();
        QTimer::singleShot(0, [&] {
            Application->Terminate();
            went_on = true;
        });
    };
    bool hung = false;
    // Goes with the test: a later test must not meet this test's guard.
    QObject guard;
    // If Run has not returned within ten seconds, the guard ends the loop with code 1 and marks
    // the test as hung.
    QTimer::singleShot(10000, &guard, [&] {
        hung = true;
        QCoreApplication::exit(1);
    });
    Application->Run();
    EXPECT_FALSE(hung);
    EXPECT_TRUE(went_on);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(dialog.Visible());
}

} // namespace
