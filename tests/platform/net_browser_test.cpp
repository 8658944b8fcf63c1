// The embedded browser: lazy engine, navigation, document-complete, body style, pages from
// bytes, the windows that pages open and where their links may lead.
#include "net/browser_engine.h"
#include "net/web_browser.h"
#include "support/program_fixture.h"
#include "support/recording_shell.h"
#include "support/wait.h"
#include "support/web_server.h"
#include "system/sysutils.h"
#include "toolkit/forms.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>

// Stands in for the desktop's handlers of the schemes a page must never hand over to it.
class DesktopHandler : public QObject {
    Q_OBJECT
public:
    explicit DesktopHandler(QStringList schemes) : schemes_(std::move(schemes))
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopHandler() override
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened.append(url.toString()); }

private:
    QStringList schemes_;
};

namespace {

// The browser engine takes its time, more so on a loaded machine.
constexpr int kEngineMs = 20000;

class BrowserTest : WithTestApplication, public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 600, 200);
        form.Show();
        browser = new TWebBrowser(&form);
        browser->SetBounds(0, 0, 513, 70);
        browser->OnDocumentComplete = [this](TObject*, const QString& url) { completed.append(url); };
    }
    void TearDown() override
    {
        for (QWidget* w : TWebBrowser::PopupWindows())
            delete w;
    }

    // The script's value; invalid, with a failure, when none came in time. The value is shared
    // with the callback, which may still come after the wait has given up.
    QVariant eval(const QString& script)
    {
        auto result = std::make_shared<std::optional<QVariant>>();
        browser->ExecScript(script, [result](const QVariant& v) { *result = v; });
        if (!wait_until([&] { return result->has_value(); }, kEngineMs))
            ADD_FAILURE() << "no value from " << script.toStdString();
        return result->value_or(QVariant());
    }

    // A page of the program's own that posts its form to "/form.php" into a new window at once.
    void load_form_page()
    {
        const QByteArray page = "<html><body onload=\"document.f.submit();\">\r\n"
                                "<form name=\"f\" method=\"post\" action=\"http://" +
                                server.host().toLatin1() +
                                "/form.php\" target=\"_blank\">\r\n"
                                "<input type=\"hidden\" name=\"cmd\" value=\"go\" />\r\n"
                                "<input type=\"hidden\" name=\"email\" value=\"a.b@example.org\" />\r\n"
                                "</form></body></html>\r\n";
        browser->Navigate("about:blank");
        ASSERT_TRUE(wait_until([&] { return browser->ReadyState() == READYSTATE_COMPLETE; }, kEngineMs));
        browser->LoadFromStream(page);
    }

    // The path of the request that a page's script makes to "/seen" once it has run; empty
    // when none came in time.
    QByteArray seen()
    {
        QByteArray path;
        wait_until(
            [&] {
                for (const WebRequest& r : server.requests())
                    if (r.path.startsWith("/seen"))
                        path = r.path;
                return !path.isEmpty();
            },
            kEngineMs);
        return path;
    }

    TForm form;
    TWebBrowser* browser;
    QStringList completed;
    WebServer server;
    RecordingShell shell;
};

TEST_F(BrowserTest, EngineStartsWithTheFirstNavigationAndEachDocumentCompletes)
{
    EXPECT_TRUE(browser->Handle()->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(browser->ReadyState(), READYSTATE_UNINITIALIZED);

    browser->Navigate("about:blank");
    EXPECT_EQ(browser->ReadyState(), READYSTATE_LOADING);
    ASSERT_TRUE(wait_until([&] { return completed.size() == 1; }, kEngineMs));
    EXPECT_EQ(completed[0], "about:blank");
    EXPECT_EQ(browser->ReadyState(), READYSTATE_COMPLETE);

    server.answer("/page", {200, "<html><body><p>served</p></body></html>"});
    const QString url = "http://" + server.host() + "/page";
    browser->Navigate(url);
    ASSERT_TRUE(wait_until([&] { return completed.size() == 2; }, kEngineMs));
    EXPECT_EQ(completed[1], url);
    EXPECT_EQ(eval("document.body.innerText").toString(), "served");
}

TEST_F(BrowserTest, AddressTheBrowserCannotTakeRaises)
{
    for (const QString& url : {QString("http://bad host/page"), QString("no address"), QString()})
        EXPECT_THROW(browser->Navigate(url), Exception) << url.toStdString();
}

TEST_F(BrowserTest, BodyStyleSettingsApplyInOrder)
{
    server.answer("/wide", {200, "<html><body style='border: 5px solid red; margin: 20px'>"
                                 "<div style='width: 2000px; height: 300px'>wide</div></body></html>"});
    browser->Navigate("http://" + server.host() + "/wide");
    ASSERT_TRUE(wait_until([&] { return completed.size() == 1; }, kEngineMs));
    browser->SetBodyStyle("borderStyle", "none");
    browser->SetBodyStyle("marginLeft", "0");
    browser->SetBodyStyle("overflowX", "hidden");
    browser->SetBodyStyle("overflowX", "scroll");
    const QString style = "var s = getComputedStyle(document.body); "
                          "[s.borderTopStyle, s.marginLeft, s.marginTop, s.overflowX].join(' ')";
    EXPECT_EQ(eval(style).toString(), "none 0px 20px scroll");
}

TEST_F(BrowserTest, PageFromBytesSubmitsItsFormIntoAWindowOfOurOwn)
{
    server.answer("/form.php", {200, "<html><body>thanks<script>new Image().src = '/seen?opened=' + "
                                     "(window.open('/more') ? 1 : 0);</script></body></html>"});
    load_form_page();

    ASSERT_TRUE(server.wait_for_requests(1, 20000));
    const WebRequest& r = server.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/form.php");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    using Field = QPair<QByteArray, QByteArray>;
    EXPECT_EQ(r.form_fields(), (QList<Field>{{"cmd", "go"}, {"email", "a.b@example.org"}}));
    ASSERT_EQ(TWebBrowser::PopupWindows().size(), 1);
    EXPECT_TRUE(TWebBrowser::PopupWindows()[0]->isVisible());
    // The reply's window keeps its page's script from opening another.
    EXPECT_EQ(seen(), "/seen?opened=0");
    EXPECT_EQ(TWebBrowser::PopupWindows().size(), 1);
}

// The form's reply window stops a reply that never ends once the post's deadline has passed.
TEST_F(BrowserTest, ReplyWithoutEndIsStoppedAtTheDeadline)
{
    struct Deadline {
        Deadline() { TWebBrowser::SetReplyDeadline(1500); }
        ~Deadline() { TWebBrowser::SetReplyDeadline(30000); }
    } deadline;
    server.answer("/form.php", WebReply::endless_body("<p>thanks</p>", 50));
    QElapsedTimer t;
    t.start();
    load_form_page();
    ASSERT_TRUE(server.wait_for_requests(1, kEngineMs));
    ASSERT_EQ(server.open_connections(), 1);
    EXPECT_TRUE(wait_until([&] { return server.open_connections() == 0; }, 10000));
    EXPECT_GE(t.elapsed(), 1500);
    ASSERT_EQ(TWebBrowser::PopupWindows().size(), 1);
    EXPECT_TRUE(TWebBrowser::PopupWindows()[0]->isVisible());
}

// A page's script opens no window, not even one for a web address.
TEST_F(BrowserTest, PageScriptOpensNoWindow)
{
    const QByteArray host = server.host().toLatin1();
    server.answer("/banner", {200, "<html><body>banner<script>var opened = 0;"
                                   "for (var i = 0; i < 20; ++i) opened += window.open('http://" +
                                       host +
                                       "/popup' + i) ? 1 : 0;"
                                       "opened += window.open('krvtest:x') ? 1 : 0;"
                                       "new Image().src = '/seen?opened=' + opened;</script></body></html>"});
    DesktopHandler desktop({"krvtest"});
    browser->Navigate("http://" + server.host() + "/banner");
    EXPECT_EQ(seen(), "/seen?opened=0");
    for (const WebRequest& r : server.requests())
        EXPECT_FALSE(r.path.startsWith("/popup")) << r.path.toStdString();
    EXPECT_TRUE(TWebBrowser::PopupWindows().isEmpty());
    EXPECT_TRUE(shell.calls.isEmpty()) << shell.calls.join(" | ").toStdString();
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(" | ").toStdString();
}

// A click follows a web address in the same view, hands one that asks for a new window to the
// user's web browser, and leaves every other scheme where it is.
TEST_F(BrowserTest, ClickedLinksStayInTheViewOrGoToTheWebBrowserOnlyForWebAddresses)
{
    const QString host = server.host();
    QByteArray links;
    const QStringList targets = {"krvtest:payload",    "file:///etc/hostname",    "krvtest:window",
                                 "file:///etc/passwd", "http://" + host + "/new", "http://" + host + "/next"};
    for (qsizetype i = 0; i < targets.size(); ++i)
        links += QString("<a href='%1'%2 style='position:absolute; left:%3px; top:0; width:80px; "
                         "height:60px; display:block'>link</a>")
                     .arg(targets[i], i == 2 || i == 3 || i == 4 ? " target='_blank'" : "")
                     .arg(i * 85)
                     .toLatin1();
    server.answer("/links", {200, "<html><body style='margin:0'>" + links + "</body></html>"});
    server.answer("/next", {200, "<html><body>next</body></html>"});
    browser->SetBounds(0, 0, 600, 70);
    DesktopHandler desktop({"krvtest", "file"});
    browser->Navigate("http://" + host + "/links");
    ASSERT_TRUE(wait_until([&] { return completed.size() == 1; }, kEngineMs));
    // Laid out once the page has been drawn.
    ASSERT_TRUE(wait_until([&] { return eval("document.elementFromPoint(300, 30) != null").toBool(); }));

    QWidget* view = browser->Handle()->childAt(10, 10);
    ASSERT_NE(view, nullptr);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(i) * 85 + 40, 30));
        // Each click's outcome is in before the next: the page answers a script after it.
        eval("1");
    }
    EXPECT_TRUE(wait_until([&] { return completed.last() == "http://" + host + "/next"; }, kEngineMs))
        << completed.join(" | ").toStdString();
    EXPECT_EQ(shell.calls.join(" | ").toStdString(), "open http://" + host.toStdString() + "/new 3");
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(" | ").toStdString();
    EXPECT_TRUE(TWebBrowser::PopupWindows().isEmpty());
}

// A program folder without the engine's library, or with a broken one, says why it cannot browse.
TEST(BrowserEngineLibrary, OneThatCannotBeLoadedRaisesWithTheReason)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath("libkrv_browser_engine.so");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    const QString missing = folder.filePath("missing/libkrv_browser_engine.so");
    for (const QString& path : {missing, broken}) {
        try {
            load_browser_engine(path);
            ADD_FAILURE() << "loaded " << path.toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith("The browser cannot start: ")) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
        }
    }
}

} // namespace

#include "net_browser_test.moc"
