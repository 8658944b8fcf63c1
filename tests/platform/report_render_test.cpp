// What a run draws: positions, sizes and fonts in the PDF, the status and preview windows.
#include "report_support.h"

#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>

namespace {

class ReportRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        project.Engine = &engine;
        // Output goes to rdFile by default. Tests that need the preview set rdPreview themselves
        // before the run starts.
        engine.DefaultDest = rdFile;
        engine.OutputFileName = dir.filePath("out.pdf");
        // This is the status window's title. StatusWindowShowsEachStepAndMessagesFlow finds the
        // window by this exact text, so the two must stay the same.
        engine.TitleStatus = "Envelope card";
        // This is the preview dialog's caption, checked by PreviewIsModalMaximisedAndCaptioned.
        engine.TitlePreview = "Envelope card preview";
    }

    // A project of one report "R" whose page "P" holds the given items.
    void useProject(double width, double height, const QString& items)
    {
        // Writes the project to t.rav and points the project at it. Width and height are in
        // inches, and items is spliced in as raw JSON, so it must be empty or a comma-separated
        // list of item objects. For example, useProject(4, 3, "") gives one 4 x 3 inch page with
        // no items.
        project.ProjectFile = WriteTextFile(
            dir.filePath("t.rav"),
            ProjectText(
                QString(
                    R"({"name": "R", "pages": [{"name": "P", "width": %1, "height": %2, "items": [%3]}]})")
                    .arg(width)
                    .arg(height)
                    .arg(items)));
    }

    // Adds a text item to page "P" at run time. The page is looked up by "R.P" among the loaded
    // components, so the project must already be open. Positions and width are in inches; the
    // height is always one inch.
    TRaveText* addText(const QString& text, TPrintJustify justify, double left, double top, double width,
                       const TFont& font)
    {
        auto* page = project.FindRaveComponent("R.P", nullptr);
        auto* item = new TRaveText(page);
        // GetUniqueName gives each added text its own name on the page, so several addText calls
        // in one test do not clash.
        item->Name = project.GetUniqueName("Text", page);
        item->Text = text;
        item->FontJustify = justify;
        item->Left = left;
        item->Top = top;
        item->Width = width;
        item->Height = 1.0;
        item->Font = font;
        return item;
    }

    QTemporaryDir dir;
    TRvSystem engine;
    TRvProject project;
};

// Builds a TFont in one expression for addText. The style defaults to plain (0) and the colour to
// black.
TFont font(const QString& name, int size, TFontStyles style = 0, TColor color = clBlack)
{
    TFont f;
    f.Name = name;
    f.Size = size;
    f.Style = style;
    f.Color = color;
    return f;
}

TEST_F(ReportRender, TextsLandWhereTheirItemsSay)
{
    useProject(6.26, 4.25, "");
    project.Open();
    addText("Invite", pjLeft, 1.25, 0.5, 1.0, font("DejaVu Sans", 24, fsBold, 0xFF00FF));
    // This text is centred across the whole 6.26 inch page, so its centre should fall at 6.26 * 72
    // / 2 = 225.36 points.
    addText("Anna Berg", pjCenter, 0, 1.73, 6.26, font("DejaVu Serif", 16));
    addText("Table 7", pjCenter, 0, 2.33, 6.26, font("DejaVu Sans", 12, fsItalic));
    // This text is right-justified in a box from 3.0 to 6.0 inches, so its right edge should fall
    // at 6.0 * 72 = 432 points.
    addText("ends here", pjRight, 3.0, 3.5, 3.0, font("DejaVu Sans", 10));
    project.ExecuteReport("R");
    project.Close();

    const PdfContent pdf = ReadPdf(engine.OutputFileName);
    ASSERT_EQ(pdf.Pages.size(), 1u);
    // PDF units are points, 72 per inch: 6.26 inches is 450.72 points, checked to within half a
    // point.
    EXPECT_NEAR(pdf.Pages[0].width(), 6.26 * 72, 0.5);
    EXPECT_NEAR(pdf.Pages[0].height(), 4.25 * 72, 0.5);

    // Golden description, points from the top-left: where each line starts, is centred or ends,
    // and its top (the text's top lies at the item's top); the height follows the point size.
    struct Golden {
        QString first, last;
        char anchor; // 'l' left edge, 'c' centre, 'r' right edge
        double x, top, size;
    };
    const Golden golden[] = {
        {"Invite", "Invite", 'l', 1.25 * 72, 0.5 * 72, 24},
        {"Anna", "Berg", 'c', 6.26 * 72 / 2, 1.73 * 72, 16},
        {"Table", "7", 'c', 6.26 * 72 / 2, 2.33 * 72, 12},
        {"ends", "here", 'r', 6.0 * 72, 3.5 * 72, 10},
    };
    for (const Golden& g : golden) {
        // A line of several words is located by its first and last word, since each word is a
        // separate box in the PDF.
        const PdfWord* first = pdf.Find(g.first);
        const PdfWord* last = pdf.Find(g.last);
        ASSERT_TRUE(first && last) << g.first.toStdString() << " in: " << pdf.Text().toStdString();
        // For "Anna Berg" with anchor 'c', x is (XMin of "Anna" + XMax of "Berg") / 2, compared
        // with 225.36 to within 1.5 points.
        const double x = g.anchor == 'l'   ? first->XMin
                         : g.anchor == 'r' ? last->XMax
                                           : (first->XMin + last->XMax) / 2;
        EXPECT_NEAR(x, g.x, 1.5) << g.first.toStdString();
        EXPECT_NEAR(first->YMin, g.top, 1.5) << g.first.toStdString();
        // The word box height is expected at about 1.16 times the point size, give or take 12%.
        // For the 24 pt line that is 27.84 ± 2.88 points.
        EXPECT_NEAR(first->YMax - first->YMin, g.size * 1.16, g.size * 0.12) << g.first.toStdString();
    }
    // The whole page text is checked as one string, in the order the items stand from top to
    // bottom, which also shows that nothing else was drawn.
    EXPECT_EQ(pdf.Text(), "Invite Anna Berg Table 7 ends here");

    // pdffonts lists the fonts in the file. Bold maps to the -Bold face and Sans italic to
    // -Oblique. "DejaVuSans " with its trailing space matches only the plain face, not the Bold or
    // Oblique names.
    QProcess fonts;
    fonts.start("pdffonts", {engine.OutputFileName});
    fonts.waitForFinished(30000);
    const QString list = fonts.readAllStandardOutput();
    for (const char* face : {"DejaVuSans-Bold", "DejaVuSerif", "DejaVuSans-Oblique", "DejaVuSans "})
        EXPECT_TRUE(list.contains(face)) << face << " in\n" << list.toStdString();
}

// Card sizes are not whole points: 6.26 x 4.27 inches is 450.72 x 307.44 points.
TEST_F(ReportRender, EachPageHasItsOwnExactSize)
{
    // Each page has its own size. Page B's picture names none.png, a file never written to the
    // fresh directory, yet the run must still produce both pages.
    project.ProjectFile = WriteTextFile(dir.filePath("two.rav"), ProjectText(R"({"name": "R", "pages": [
            {"name": "A", "width": 6.26, "height": 4.27, "items": [{"type": "text", "text": "first", "top": 1}]},
            {"name": "B", "width": 7.58, "height": 99.99, "items": [{"type": "text", "text": "second", "top": 2},
                {"type": "picture", "file": "none.png", "width": 1, "height": 1}]}]})"));
    project.ExecuteReport("R");
    const PdfContent pdf = ReadPdf(engine.OutputFileName);
    ASSERT_EQ(pdf.Pages.size(), 2u);
    // The tolerance is 0.01 points, so any rounding to whole points fails: 450.72 would become 450
    // or 451.
    EXPECT_NEAR(pdf.Pages[0].width(), 6.26 * 72, 0.01);
    EXPECT_NEAR(pdf.Pages[0].height(), 4.27 * 72, 0.01);
    EXPECT_NEAR(pdf.Pages[1].width(), 7.58 * 72, 0.01);
    EXPECT_NEAR(pdf.Pages[1].height(), 99.99 * 72, 0.01);
    // Texts keep their distance from the page's top edge.
    ASSERT_TRUE(pdf.Find("first") && pdf.Find("second"));
    EXPECT_EQ(pdf.Find("second")->Page, 2);
    // "first" sits 1 inch and "second" 2 inches from their own page tops. The gap of 72 points,
    // and 144 points for "second" on page 2, show that the top is measured per page.
    EXPECT_NEAR(pdf.Find("second")->YMin - pdf.Find("first")->YMin, 72, 0.05);
    EXPECT_NEAR(pdf.Find("second")->YMin, 144, 1.5);
}

TEST_F(ReportRender, AnElidedTextEndsWithinItsWidth)
{
    // The long name in 12 pt DejaVu Sans does not fit 1.2 inches, so it is cut and ends in an
    // ellipsis. "Short" fits and keeps its text, drawn in the default font.
    useProject(4, 3,
               R"({"type": "text", "text": "Uncle Theodore and family", "left": 1, "top": 1, "width": 1.2,)"
               R"( "elide": true, "font": {"name": "DejaVu Sans", "size": 12}},)"
               R"({"type": "text", "text": "Short", "left": 1, "top": 2, "width": 1.2, "elide": true})");
    project.ExecuteReport("R");
    const PdfContent pdf = ReadPdf(engine.OutputFileName);
    ASSERT_GE(pdf.Words.size(), 2u);
    EXPECT_TRUE(pdf.Text().startsWith("Uncle ")) << pdf.Text().toStdString();
    EXPECT_TRUE(pdf.Text().endsWith("\u2026 Short")) << pdf.Text().toStdString();
    // Words[size - 2] is the first text's last word, which carries the ellipsis. Its right edge
    // must stay within left 1 + width 1.2 = 2.2 inches, which is 158.4 points, plus half a point
    // of slack.
    EXPECT_LE(pdf.Words[pdf.Words.size() - 2].XMax, 2.2 * 72 + 0.5);
}

// Where a text's line sits: its top plus the face's ascent in the box that poppler gives.
double baseline(const PdfWord& w)
{
    // The two constants are DejaVu's ascent and descent as fractions of the em. Poppler's box
    // spans both, so the baseline lies 0.928 / 1.164 ≈ 0.797 of the way down from its top.
    constexpr double dejaVuAscent = 0.928 / (0.928 + 0.236);
    return w.YMin + (w.YMax - w.YMin) * dejaVuAscent;
}

TEST_F(ReportRender, AFittedTextShrinksIntoItsWidthOnItsOwnBaseline)
{
    // A long run of digits and separators that cannot fit 1.58 inches at 16 pt bold, so fitting
    // must shrink it.
    const QString wide = "9,223,372,036,854,775,807";
    useProject(
        6, 2,
        QString(R"({"type": "text", "text": "%1", "left": 1, "top": 0.5, "width": 1.58, "fit": true,)"
                R"( "justify": "center", "font": {"name": "DejaVu Sans", "size": 16, "style": ["bold"]}},)"
                R"({"type": "text", "text": "1,500", "left": 3, "top": 0.5, "width": 1.58, "fit": true,)"
                R"( "justify": "center", "font": {"name": "DejaVu Sans", "size": 16, "style": ["bold"]}})")
            .arg(wide));
    project.ExecuteReport("R");
    const PdfContent pdf = ReadPdf(engine.OutputFileName);
    const PdfWord* shrunk = pdf.Find(wide);
    const PdfWord* kept = pdf.Find("1,500");
    ASSERT_TRUE(shrunk && kept) << pdf.Text().toStdString();
    EXPECT_GE(shrunk->XMin, 1 * 72 - 0.5);
    EXPECT_LE(shrunk->XMax, 2.58 * 72 + 0.5);
    // Shrinking must fill the width, not merely fit inside it: at least 97% of 1.58 * 72 = 113.76
    // points, about 110.3 points.
    EXPECT_GE(shrunk->XMax - shrunk->XMin, 1.58 * 72 * 0.97) << "fills its width";
    EXPECT_NEAR(kept->YMax - kept->YMin, 16 * 1.16, 16 * 0.12) << "a text that fits keeps its size";
    // Both items have top 0.5. The shrunk text must stand on the same baseline as the full-size
    // one to within half a point, so shrinking keeps the line where it would have stood.
    EXPECT_NEAR(baseline(*shrunk), baseline(*kept), 0.5);
}

TEST_F(ReportRender, PicturesAreScaledIntoTheirRectangle)
{
    // The image is 10 pixels wide and 20 high. Its 0.5 x 2 inch rectangle below does not keep that
    // proportion, so the image is stretched.
    QImage image(10, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("art.png")));
    useProject(4, 3,
               R"({"type": "picture", "file": "art.png", "left": 1, "top": 1, "width": 0.5, "height": 2})");
    project.ExecuteReport("R");
    QProcess images;
    images.start("pdfimages", {"-list", engine.OutputFileName});
    images.waitForFinished(30000);
    // pdfimages -list prints two heading lines, then one row per image.
    const QStringList rows = QString(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3) << "two heading lines and one image";
    const QStringList cols = rows[2].simplified().split(' ');
    // Columns 3 and 4 are the pixel width and height. Columns 12 and 13 are x-ppi and y-ppi: 10 px
    // over 0.5 in is 20 ppi across, and 20 px over 2 in is 10 ppi down.
    EXPECT_EQ(cols.value(3), "10");
    EXPECT_EQ(cols.value(4), "20");
    EXPECT_EQ(cols.value(12), "20") << "10 pixels across half an inch";
    EXPECT_EQ(cols.value(13), "10") << "20 pixels down two inches";
}

TEST_F(ReportRender, StatusWindowShowsEachStepAndMessagesFlow)
{
    useProject(4, 3, "");
    // This replaces the project written just above with a two-page report, so the run passes
    // through two pages.
    project.ProjectFile =
        WriteTextFile(dir.filePath("two.rav"),
                      ProjectText(R"({"name": "R", "pages": [{"name": "A", "width": 4, "height": 3},
                                              {"name": "B", "width": 4, "height": 3}]})"));
    QStringList seen;
    bool done = false;
    // Runs from the event loop while ExecuteReport processes messages. Each pass records any label
    // text on the visible status window that differs from the last one recorded, then queues
    // itself again until done is set.
    std::function<void()> watch = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == "Envelope card") {
                for (QLabel* l : w->findChildren<QLabel*>()) {
                    // Only changes are appended, so repeated repaints of one step are recorded
                    // once.
                    if (seen.isEmpty() || seen.back() != l->text())
                        seen << l->text();
                }
            }
        }
        if (!done)
            QTimer::singleShot(0, watch);
    };
    QTimer::singleShot(0, watch);
    project.ExecuteReport("R");
    done = true;
    // Lets the last queued pass run, see done and stop requeueing.
    QCoreApplication::processEvents();
    // Generation of every page comes before printing of any page.
    EXPECT_EQ(seen,
              (QStringList{"Generating page 1", "Generating page 2", "Printing page 1", "Printing page 2"}));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == "Envelope card") << "hidden after the run";
}

TEST_F(ReportRender, TheDestinationIsTheOneSetWhenTheRunStarted)
{
    useProject(4, 3, R"({"type": "text", "text": "card"})");
    bool previewed = false;
    // PreviewHook is static. It is cleared right after the run so it cannot reach later tests.
    TRvSystem::PreviewHook = [&](const TRvDocument&) { previewed = true; };
    // Another handler changes the destination while the engine processes messages.
    QTimer::singleShot(0, [&] { engine.DefaultDest = rdPreview; });
    project.ExecuteReport("R");
    TRvSystem::PreviewHook = nullptr;
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(QFile::exists(engine.OutputFileName));
}

TEST_F(ReportRender, PreviewIsModalMaximisedAndCaptioned)
{
    useProject(6.26, 4.25, R"({"type": "text", "text": "card"})");
    engine.DefaultDest = rdPreview;
    QString caption;
    bool maximised = false, modal = false;
    int polls = 0;
    // Polls every 10 ms, up to 500 tries (about five seconds), for the preview to become the
    // active modal widget. Once found, it reads the dialog's state and rejects it, which lets
    // ExecuteReport return.
    std::function<void()> closeIt = [&] {
        if (auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            caption = dlg->windowTitle();
            maximised = dlg->windowState() & Qt::WindowMaximized;
            modal = dlg->isModal();
            dlg->reject();
        } else if (++polls < 500) {
            QTimer::singleShot(10, closeIt);
        }
    };
    QTimer::singleShot(0, closeIt);
    project.ExecuteReport("R"); // returns once the window is closed
    EXPECT_EQ(caption, "Envelope card preview");
    EXPECT_TRUE(maximised);
    EXPECT_TRUE(modal);
}

// The page holds the keyboard as the preview opens: the page keys move between the sheets and the
// zoom keys zoom, without a click on the page first.
TEST_F(ReportRender, ThePreviewOpensWithTheKeyboardOnThePage)
{
    QString pages;
    // Three pages A, B and C, each showing its own name. The comma after the last entry is chopped
    // so the JSON list stays valid.
    for (const char* name : {"A", "B", "C"})
        pages +=
            QString(R"({"name": "%1", "width": 4, "height": 3, "items": [{"type": "text", "text": "%1"}]},)")
                .arg(name);
    pages.chop(1);
    project.ProjectFile = WriteTextFile(dir.filePath("t.rav"),
                                        ProjectText(QString(R"({"name": "R", "pages": [%1]})").arg(pages)));
    engine.DefaultDest = rdPreview;
    bool onPage = false;
    int afterEnd = 0, afterPageUp = 0, afterHome = 0, afterPageDown = 0;
    double zoom = 0, zoomedIn = 0, zoomedOut = 0;
    int polls = 0;
    std::function<void()> press = [&] {
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        auto* view = dlg ? dlg->findChild<QPrintPreviewWidget*>() : nullptr;
        // Waits until all three pages are laid out and the dialog is the active window; before
        // that the keys could go elsewhere or meet fewer pages.
        if (!view || !view->isVisible() || view->pageCount() < 3 || !dlg->isActiveWindow()) {
            if (++polls < 500)
                QTimer::singleShot(10, press);
            return;
        }
        // onPage records whether the focus started inside the preview widget. Keys go to the
        // focused widget, or to the dialog if none has focus.
        QWidget* focus = QApplication::focusWidget();
        onPage = focus && view->isAncestorOf(focus);
        QWidget* keys = focus ? focus : dlg;
        // currentPage counts from 1. The expected sequence is: End to 3, PageUp to 2, Home to 1,
        // PageDown to 2.
        QTest::keyClick(keys, Qt::Key_End);
        afterEnd = view->currentPage();
        QTest::keyClick(keys, Qt::Key_PageUp);
        afterPageUp = view->currentPage();
        QTest::keyClick(keys, Qt::Key_Home);
        afterHome = view->currentPage();
        QTest::keyClick(keys, Qt::Key_PageDown);
        afterPageDown = view->currentPage();
        zoom = view->zoomFactor();
        QTest::keyClick(keys, Qt::Key_Plus, Qt::ControlModifier);
        zoomedIn = view->zoomFactor();
        // Two zoom-outs after one zoom-in, so the factor ends below where it started.
        QTest::keyClick(keys, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_Minus, Qt::ControlModifier);
        zoomedOut = view->zoomFactor();
        dlg->reject();
    };
    QTimer::singleShot(0, press);
    project.ExecuteReport("R");
    EXPECT_TRUE(onPage);
    EXPECT_EQ(afterEnd, 3);
    EXPECT_EQ(afterPageUp, 2);
    EXPECT_EQ(afterHome, 1);
    EXPECT_EQ(afterPageDown, 2);
    EXPECT_GT(zoomedIn, zoom);
    EXPECT_LT(zoomedOut, zoom);
}

// The preview plays back a recorded page; a Thai line must stand on the same baseline as a Latin
// one there, as it does on paper.
TEST_F(ReportRender, ThePreviewSetsThaiAndLatinOnOneBaseline)
{
    if (QFontDatabase::families(QFontDatabase::Thai).isEmpty())
        GTEST_SKIP() << "no Thai font installed";
    // Letters that stand on the baseline, with nothing below it.
    useProject(
        4, 1.2,
        QString::fromUtf8(R"({"type": "text", "text": "nnnnnn", "left": 0.3, "top": 0.4, "width": 1.5,)"
                          R"( "font": {"name": "DejaVu Sans", "size": 14}},)"
                          R"({"type": "text", "text": "กกกกกก", "left": 2.2, "top": 0.4, "width": 1.5,)"
                          R"( "font": {"name": "DejaVu Sans", "size": 14}})"));
    engine.DefaultDest = rdPreview;
    QImage shot;
    int polls = 0;
    std::function<void()> grab = [&] {
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        auto* view = dlg ? dlg->findChild<QPrintPreviewWidget*>() : nullptr;
        if (!view || !view->isVisible()) {
            if (++polls < 500)
                QTimer::singleShot(10, grab);
            return;
        }
        // Fitting to width makes the page fill the view's width, so dots per inch can be derived
        // from the page's pixel width below.
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
        // Lets the new zoom repaint before the grab.
        QApplication::processEvents();
        shot = view->grab().toImage();
        dlg->reject();
    };
    QTimer::singleShot(0, grab);
    project.ExecuteReport("R");
    ASSERT_FALSE(shot.isNull());

    // The page is the white area; the lowest ink of each text is its baseline.
    QRect page;
    // The page is taken as the bounding box of all pure white pixels. This relies on the area
    // around the page not being pure white.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == qRgb(255, 255, 255))
                page |= QRect(x, y, 1, 1);
    ASSERT_GT(page.width(), 200);
    // The page is 4 inches wide, so a page 800 pixels wide gives 200 dots per inch.
    const double dots = page.width() / 4.0; // per inch
    // Scans the page's top inch between the given inch offsets and returns the lowest row holding
    // a dark pixel (gray below 128), or -1 if none. Both texts sit at 0.4 inch, inside that inch.
    const auto lowestInk = [&](double from, double to) {
        int lowest = -1;
        for (int y = page.top(); y < page.top() + int(1.0 * dots); ++y)
            for (int x = page.left() + int(from * dots); x < page.left() + int(to * dots); ++x)
                if (qGray(shot.pixel(x, y)) < 128)
                    lowest = y;
        return lowest;
    };
    // The ranges run from each item's left edge (0.3 and 2.2 inches) to left plus its width of 1.5
    // inches.
    const int latin = lowestInk(0.3, 1.8), thai = lowestInk(2.2, 3.7);
    // A value at or above the page top means Latin ink was found; -1 fails here.
    ASSERT_GT(latin, page.top());
    EXPECT_NEAR(thai, latin, 1.0) << "at " << dots << " dots an inch";
}

} // namespace
