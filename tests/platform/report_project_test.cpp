// Report projects: open and close, the find and unique-name rules, which report runs, failures.
#include "report_support.h"

#include "support/scoped_environment.h"

#include "system/sysutils.h"

#include <QTimer>

namespace {

const QString kSample = QStringLiteral(KRV_SOURCE_DIR "/tests/platform/report_projects/sample.rav");

class ReportProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        project.Engine = &engine;
        project.ProjectFile = kSample;
        // closes counts OnAfterClose events. Tests compare it to see whether a close really
        // happened.
        project.OnAfterClose = [this] { ++closes; };
        // Each run's document is appended instead of being shown, so a test can count its runs and
        // read the last one.
        TRvSystem::PreviewHook = [this](const TRvDocument& d) { runs.push_back(d); };
    }
    void TearDown() override { TRvSystem::PreviewHook = nullptr; }

    // The texts of every sheet of the last run, in drawing order.
    QStringList lastTexts() const
    {
        QStringList texts;
        for (const TRvSheet& s : runs.back().Sheets) {
            for (const TRvDrawing& d : s.Drawings) {
                if (auto* t = std::get_if<TRvDrawnText>(&d))
                    texts << t->Text;
            }
        }
        return texts;
    }

    QTemporaryDir dir;
    TRvSystem engine;
    TRvProject project;
    int closes = 0;
    std::vector<TRvDocument> runs;
};

TEST_F(ReportProject, OpenCloseAndAfterClose)
{
    project.Close();
    EXPECT_EQ(closes, 0) << "closing with no project open fires nothing";

    project.Open();
    ASSERT_TRUE(project.Active());
    auto* band = project.FindRaveComponent("Band1", project.FindRaveComponent("Cards.Page1", nullptr));
    ASSERT_NE(band, nullptr);
    // The text added here lives in the open project, and the second Open below must keep it.
    new TRaveText(band);

    // Opening again keeps the open project, even when the file name now points elsewhere.
    project.ProjectFile = dir.filePath("missing.rav");
    // The project is already open, so the missing file is never read.
    EXPECT_NO_THROW(project.Open());
    EXPECT_NE(project.FindRaveComponent("Cards.Page1", nullptr), nullptr);

    // The value -1 shows that the event never ran, as opposed to running and seeing the project
    // inactive (0).
    int seen_active = -1;
    project.OnAfterClose = [&] {
        seen_active = project.Active();
        ++closes;
    };
    project.Close();
    EXPECT_FALSE(project.Active());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(seen_active, 0) << "the project is unloaded before the event";
    // Closing a project that is already closed fires no second event.
    project.Close();
    EXPECT_EQ(closes, 1);
}

TEST_F(ReportProject, RavIsAddedToANameWithoutADot)
{
    // The project is opened as "card", and ".rav" is added to find "card.rav".
    QFile::copy(kSample, dir.filePath("card.rav"));
    project.ProjectFile = dir.filePath("card");
    EXPECT_NO_THROW(project.Open());
    project.Close();

    QDir(dir.path()).mkdir("v1.2");
    QFile::copy(kSample, dir.filePath("v1.2/card.rav"));
    project.ProjectFile = dir.filePath("v1.2/card"); // a dot in a folder name does not count
    EXPECT_NO_THROW(project.Open());
}

TEST_F(ReportProject, MissingFileAndInvalidFormat)
{
    // A missing file gives its own message, with the path in quotes after a \r, and leaves the
    // project inactive.
    project.ProjectFile = dir.filePath("op.rav");
    try {
        project.Open();
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "The following reporting project does not exist:\r\"" + dir.filePath("op.rav") + "\"");
    }
    EXPECT_FALSE(project.Active());

    // Each text must be rejected with the same message. The cases range from an empty or non-JSON
    // text to a well-formed project with a single bad field, such as a string width or a
    // fractional decimals count.
    const QString invalid[] = {
        "",
        "not a project",
        "[1, 2]",
        R"({"reports": []})",
        R"({"format": "other", "reports": []})",
        ProjectText(R"({"name": "R", "pages": [{"name": "P", "items": [{"type": "circle"}]}]})"),
        ProjectText(R"({"name": "R", "pages": [{"name": "P", "width": "wide"}]})"),
        ProjectText(R"({"name": "R", "pages": [{"name": "P", "items": [{"type": "region", "items": [)"
                    R"({"type": "text"}]}]}]})"),
        ProjectText(R"({"name": "R", "pages": [{"name": "P", "items": [{"type": "text", "font": )"
                    R"({"color": "red"}}]}]})"),
        ProjectText(
            R"({"name": "R", "pages": [{"name": "P", "items": [{"type": "text", "elide": "yes"}]}]})"),
        ProjectText(R"({"name": "R", "pages": [{"name": "P", "items": [{"type": "region", "items": [)"
                    R"({"type": "band", "repeat": 1}]}]}]})"),
        ProjectText(
            R"({"name": "R", "pages": [{"name": "P", "items": [{"type": "datatext", "number": 2}]}]})"),
        ProjectText(R"({"name": "R", "pages": [{"name": "P", "items": [{"type": "datatext", "number": )"
                    R"({"decimals": 1.5}}]}]})"),
        ProjectText(R"({"name": "R", "pages": [{"name": "P", "items": [{"type": "datatext", "number": )"
                    R"({"grouping": "on"}}]}]})"),
    };
    for (const QString& text : invalid) {
        project.ProjectFile = WriteTextFile(dir.filePath("bad.rav"), text);
        try {
            project.Open();
            ADD_FAILURE() << "opened: " << text.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid Project Format") << text.toStdString();
        }
        EXPECT_FALSE(project.Active());
    }
    // No failed open fires OnAfterClose.
    EXPECT_EQ(closes, 0);
}

TEST_F(ReportProject, FindByPlainAndCompositeNames)
{
    project.Open();
    TRaveComponent* cards = project.FindRaveComponent("Cards", nullptr);
    TRaveComponent* page = project.FindRaveComponent("Cards.Page1", nullptr);
    TRaveComponent* region = project.FindRaveComponent("Region1", page);
    ASSERT_TRUE(cards && page && region);
    EXPECT_EQ(page->Owner(), cards) << "not the Summary report's Page1";
    EXPECT_NE(dynamic_cast<TRavePage*>(page), nullptr);

    struct Case {
        const char* name;
        TRaveComponent* owner;
        const char* found; // the name of the owner of the result, nullptr for no result
    };
    // In each case, found names the owner of the result, and "*project" stands for the project
    // manager. A composite name is matched ignoring case, looked for anywhere inside its report
    // and then among the project's own components. A bare Page1 with no owner finds nothing.
    const Case cases[] = {
        {"cARDS.pAGE1", nullptr, "Cards"},
        {"Summary.Page1", nullptr, "Summary"},
        {"Cards.Band1", nullptr, "Region1"},    // anywhere inside the report
        {"Cards.Summary", nullptr, "*project"}, // failing that, among the project's own
        {"Cards.Shared", nullptr, "*project"},
        {"Shared.Page1", nullptr, nullptr}, // the global page holds no Page1
        {"Nowhere.Page1", nullptr, nullptr},
        {"Band1", region, "Region1"},
        {"Band1", page, "Region1"},
        {"Region1", cards, "Page1"},
        {"Summary", page, "*project"},
        {"Page1", nullptr, nullptr},
        {"Missing", page, nullptr},
    };
    for (const Case& c : cases) {
        TRaveComponent* found = project.FindRaveComponent(c.name, c.owner);
        if (!c.found) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else if (!found) {
            ADD_FAILURE() << c.name << ": no result";
        } else {
            const QString owner =
                found->Owner() == project.ProjectManager() ? "*project" : found->Owner()->Name;
            EXPECT_EQ(owner, c.found) << c.name;
        }
    }
    project.Close();
    // Once the project is closed, no name resolves.
    EXPECT_EQ(project.FindRaveComponent("Cards.Page1", nullptr), nullptr);
}

TEST_F(ReportProject, UniqueNamesCountEveryComponentInsideThePage)
{
    project.Open();
    auto* page = project.FindRaveComponent("Cards.Page1", nullptr);
    auto* band = project.FindRaveComponent("Band1", page);
    auto* other = project.FindRaveComponent("Summary.Page1", nullptr);
    // A number is appended even though Text99 itself is unused, and counting starts at 1.
    EXPECT_EQ(project.GetUniqueName("Text99", page), "Text991");

    auto* text = new TRaveText(band);
    text->SetParent(page);
    text->Name = project.GetUniqueName("Text99", page);
    EXPECT_EQ(text->Name, "Text991");
    // Names are compared ignoring case, so "text99" skips the taken Text991 and becomes text992.
    EXPECT_EQ(project.GetUniqueName("text99", page), "text992");
    // Another page has its own names, so Text991 is still free there.
    EXPECT_EQ(project.GetUniqueName("Text99", other), "Text991");

    // inBand is never moved to the page, yet its name Text992 still counts, which pushes the next
    // name to Text993.
    auto* inBand = new TRaveText(band); // owned by the band, never moved to the page
    inBand->Name = "Text992";
    EXPECT_EQ(project.GetUniqueName("Text99", page), "Text993");
    EXPECT_EQ(project.GetUniqueName("BandText", page), "BandText1");

    // Everything added at run time goes with the project.
    project.Close();
    project.Open();
    page = project.FindRaveComponent("Cards.Page1", nullptr);
    EXPECT_EQ(project.FindRaveComponent("Text991", page), nullptr);
    // The text added at run time is gone after reopening, so counting starts again at Text991.
    EXPECT_EQ(project.GetUniqueName("Text99", page), "Text991");
}

TEST_F(ReportProject, RunsTheNamedOrTheActiveReport)
{
    // ExecuteReport opens the project itself and leaves it open afterwards.
    project.ExecuteReport("Cards"); // opens the project by itself
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(lastTexts(), QStringList{"In the band"});
    EXPECT_TRUE(project.Active()) << "a run leaves closing to the caller";

    // An unknown report name runs nothing and throws nothing.
    project.ExecuteReport("No such report");
    EXPECT_EQ(runs.size(), 1u);

    // Execute runs the report that the project file records as active.
    project.Execute();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(lastTexts().value(0), "Guests") << "the recorded active report";
    project.Close();

    const QString twoReports = R"({"name": "First", "pages": [{"name": "P", "items": [{"type": "text", )"
                               R"("text": "first"}]}]}, {"name": "Second", "pages": []})";
    // The file either names no active report or names one that does not exist. In both cases the
    // first report runs.
    for (const QString& active : {QString(), QString(R"(, "activeReport": "Gone")")}) {
        project.ProjectFile = WriteTextFile(dir.filePath("two.rav"), ProjectText(twoReports, active));
        project.Execute();
        EXPECT_EQ(lastTexts(), QStringList{"first"}) << "else the first report";
        project.Close();
    }

    // A project with no reports runs without throwing and adds no document, so runs stays at the 4
    // reached after the two loop runs.
    project.ProjectFile = WriteTextFile(dir.filePath("empty.rav"), ProjectText(""));
    EXPECT_NO_THROW(project.Execute());
    EXPECT_EQ(runs.size(), 4u);
}

TEST_F(ReportProject, ItemsAddedAtRunTimePrintOnTheirPageAboveTheOthers)
{
    project.Open();
    auto* page = project.FindRaveComponent("Cards.Page1", nullptr);
    auto* band = project.FindRaveComponent("Band1", project.FindRaveComponent("Region1", page));
    // Texts added to the page print after the band's text, in the order they were added.
    for (const char* text : {"shadow", "front"}) {
        auto* item = new TRaveText(band);
        item->SetParent(page);
        item->Top = 1.5;
        item->Left = 0.25;
        item->Text = text;
    }
    project.ExecuteReport("Cards");
    EXPECT_EQ(lastTexts(), (QStringList{"In the band", "shadow", "front"}));
    const auto& drawings = runs.back().Sheets.at(0).Drawings;
    const auto& front = std::get<TRvDrawnText>(drawings.back());
    EXPECT_DOUBLE_EQ(front.Top, 1.5) << "page coordinates, not the band's";
    EXPECT_DOUBLE_EQ(front.Left, 0.25);
    const auto& inBand = std::get<TRvDrawnText>(drawings.at(1));
    EXPECT_DOUBLE_EQ(inBand.Top, 0.5 + 0.1) << "band items sit at the region's top";
}

TEST_F(ReportProject, AFailedRunLeavesNoProjectOpen)
{
    {
        // CUPS_SERVER points at a socket that does not exist, so no printer can be found, and
        // restore puts the old value back when the block ends.
        const ScopedEnvironment restore({"CUPS_SERVER"});
        qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath("no-server.sock")));
        engine.DefaultDest = rdPrinter;
        try {
            project.ExecuteReport("Cards");
            ADD_FAILURE() << "printed without a print server";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "No printer is installed.");
        }
    }
    // The failed run closes the project it opened, which fires OnAfterClose once.
    EXPECT_FALSE(project.Active());
    EXPECT_EQ(closes, 1);

    engine.DefaultDest = rdFile;
    // The folder does not exist, so writing the file fails, and the project is closed a second
    // time.
    engine.OutputFileName = dir.filePath("no-such-folder/out.pdf");
    EXPECT_THROW(project.Execute(), Exception);
    EXPECT_FALSE(project.Active());
    EXPECT_EQ(closes, 2);

    project.ProjectFile = dir.filePath("missing");
    // The project file is missing, so the run fails before anything is open.
    EXPECT_THROW(project.ExecuteReport("Cards"), Exception);
    EXPECT_EQ(closes, 2) << "nothing was open, so nothing closed";
}

TEST_F(ReportProject, InputDuringARunCannotPullTheProjectAway)
{
    bool nestedRan = false;
    TRvSystem::PreviewHook = [&](const TRvDocument&) { nestedRan = true; };
    // The timer fires only while the outer run processes events. At that point a second run must
    // be ignored and the Close asked for must wait.
    QTimer::singleShot(0, [&] {
        // Reached through the engine's message processing, as a button press would be.
        project.ExecuteReport("Summary");
        project.Close();
        EXPECT_TRUE(project.Active()) << "not while the run goes on";
    });
    engine.DefaultDest = rdFile;
    engine.OutputFileName = dir.filePath("out.pdf");
    project.ExecuteReport("Summary");
    EXPECT_FALSE(nestedRan) << "a run inside a run is ignored";
    // The Close asked for during the run is the single close counted here.
    EXPECT_FALSE(project.Active()) << "the close asked for meanwhile took place at the end";
    EXPECT_EQ(closes, 1);
}

} // namespace
