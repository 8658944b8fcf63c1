// The advertising check against a loopback web service: the request on the wire, the replies
// that show or do not show the banner, failures, the banner's styling and the heart.
#include "app/Unit1.h"
#include "net/http_client.h"
#include "net/web_browser.h"
#include "support/program_fixture.h"
#include "support/recording_shell.h"
#include "support/wait.h"
#include "support/web_server.h"
#include "toolkit/extctrls.h"
#include "toolkit/stdctrls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

namespace {

// Each test starts the program with its check pointed at a loopback web server; shell records what
// the program asks the system to open.
class AdsCheckTest : WithTestApplication, public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
        Unit1::web_host = server.host();
    }
    // One tick of the minute timer, and the check's end.
    void tick_and_wait()
    {
        const auto before = server.requests().size();
        Form1->Timer1Timer(Form1->Timer1);
        ASSERT_TRUE(server.wait_for_requests(int(before) + 1));
        ASSERT_TRUE(wait_until([] { return !Form1->IdHTTP1->Busy(); }));
    }
    int checks() const
    {
        // Only checks are counted here; banner page fetches go to another path.
        int n = 0;
        for (const WebRequest& r : server.requests())
            n += r.path == "/wedding/ads.php";
        return n;
    }
    // The heart counts as shown when its click area is visible and its blink timer runs.
    bool heart_shown() const { return Form1->ads_img->Visible() && Form1->AdsTimer->Enabled(); }
    // The script's value; invalid, with a failure, when none came in time. The value is shared
    // with the callback, which may still come after the wait has given up.
    QVariant eval(const QString& script)
    {
        auto result = std::make_shared<std::optional<QVariant>>();
        Form1->ads->ExecScript(script, [result](const QVariant& v) { *result = v; });
        if (!wait_until([&] { return result->has_value(); }))
            ADD_FAILURE() << "no value from " << script.toStdString();
        return result->value_or(QVariant());
    }

    WebServer server;
    RecordingShell shell;
};

TEST_F(AdsCheckTest, RequestOnTheWireAndCookiesComeBack)
{
    server.answer("/wedding/ads.php", {200, "no", "text/html", {{"Set-Cookie", "visit=7f3a; path=/"}}});
    // Two checks are made so that the second request can carry the cookie set by the first reply.
    tick_and_wait();
    tick_and_wait();

    const WebRequest& r = server.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/wedding/ads.php");
    EXPECT_EQ(r.version, "HTTP/1.0");
    EXPECT_EQ(r.header("Host"), server.host().toLatin1());
    EXPECT_EQ(r.header("Accept"), "text/html, */*");
    EXPECT_EQ(r.header("User-Agent"), "Mozilla/3.0 (compatible)");
    EXPECT_EQ(r.header("Connection"), "keep-alive");
    EXPECT_TRUE(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    EXPECT_EQ(r.header("Content-Length").toInt(), r.body.size());
    using Field = QPair<QByteArray, QByteArray>;
    // The body is a multipart form of exactly two fields, "cmd" and an empty "dummy", with no file
    // part.
    EXPECT_EQ(r.form_fields(), (QList<Field>{{"cmd", "check_ads_config"}, {"dummy", ""}}));
    EXPECT_FALSE(r.body.contains("filename="));
    // The first request sends no cookie; the second sends back only the name and value, not the
    // path.
    EXPECT_EQ(r.header("Cookie"), "");
    EXPECT_EQ(server.requests()[1].header("Cookie"), "visit=7f3a");
    EXPECT_EQ(Unit1::web_url, "http://" + server.host() + "/wedding/ads.php");
    EXPECT_EQ(Unit1::ads_answer, "no");
}

TEST_F(AdsCheckTest, OnlyTheExactReplyWithSuccessShowsTheBanner)
{
    // Only a status below 300 with exactly this body shows the banner; a line end, a case change,
    // a blank or another spelling all fail, and 201 counts as success.
    struct Case {
        int status;
        QByteArray body;
        bool banner;
    } cases[] = {
        {200, "advertisment_show", true},    {200, "advertisment_show\r\n", false},
        {200, "advertisment_show\n", false}, {200, "Advertisment_show", false},
        {200, " advertisment_show", false},  {200, "advertisement_show", false},
        {404, "advertisment_show", false},   {500, "advertisment_show", false},
        {201, "advertisment_show", true},
    };
    for (const Case& c : cases) {
        // The panel is hidden before each case, so a banner from an earlier case cannot pass for
        // this one's.
        Form1->ads_panel->SetVisible(false);
        server.answer("/wedding/ads.php", {c.status, c.body});
        tick_and_wait();
        SCOPED_TRACE(c.body.toStdString() + " " + std::to_string(c.status));
        EXPECT_EQ(Form1->ads_panel->Visible(), c.banner);
        EXPECT_EQ(heart_shown(), c.banner);
        // ads_answer keeps the body for a status below 300 and is empty otherwise.
        EXPECT_EQ(Unit1::ads_answer, c.status < 300 ? QString(c.body) : QString());
    }
}

TEST_F(AdsCheckTest, RefusedConnectionShowsNothingAndTheNextTickAsksAgain)
{
    // Listening and then closing yields a port on which nothing listens, so the connection is
    // refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    Unit1::web_host = QString("127.0.0.1:%1").arg(port);
    Form1->Timer1Timer(Form1->Timer1);
    ASSERT_TRUE(wait_until([] { return !Form1->IdHTTP1->Busy(); }));
    EXPECT_FALSE(heart_shown());
    EXPECT_FALSE(Form1->ads_panel->Visible());
    // A refused connection shows no error box, and the next tick, aimed at the working server,
    // shows the banner.
    EXPECT_TRUE(dialogs.boxes.empty());

    Unit1::web_host = server.host();
    server.answer("/wedding/ads.php", {200, "advertisment_show"});
    tick_and_wait();
    EXPECT_TRUE(Form1->ads_panel->Visible());
}

TEST_F(AdsCheckTest, SilentHostKeepsTheWindowAnsweringAndStartsNoSecondCheck)
{
    // The last field makes the server take the request and never answer.
    server.answer("/wedding/ads.php", {200, "", "text/html", {}, true});
    Form1->Timer1Timer(Form1->Timer1);
    ASSERT_TRUE(server.wait_for_requests(1));
    // Events keep running meanwhile: a timer of the window's fires and repaints happen.
    int ticks = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { ++ticks; });
    probe.start(50);
    // A second tick comes while the first check still waits, and it sends nothing: the request
    // count stays 1.
    Form1->Timer1Timer(Form1->Timer1);
    EXPECT_TRUE(wait_until([&] { return ticks >= 5; }));
    EXPECT_TRUE(Form1->IdHTTP1->Busy());
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(heart_shown());
    // ReadTimeout is still 30000 ms, and the event loop kept running while the check waited.
    EXPECT_EQ(Form1->IdHTTP1->ReadTimeout, 30000);
}

// A reply that never ends, fast or a byte at a time, ends the check at its deadline as a failure.
TEST_F(AdsCheckTest, EndlessOrTricklingReplyEndsTheCheckWithoutBannerAndChecksGoOn)
{
    // One reply is sent all at once without an end, the other a byte every 50 ms. Each has a 1500
    // ms deadline, and the check must end well inside 10 seconds.
    for (const int byte_every_ms : {0, 50}) {
        SCOPED_TRACE(byte_every_ms);
        server.answer("/wedding/ads.php", WebReply::endless_body("advertisment_show", byte_every_ms));
        Form1->IdHTTP1->Deadline = 1500;
        const auto before = checks();
        QElapsedTimer t;
        t.start();
        tick_and_wait();
        EXPECT_LT(t.elapsed(), 10000);
        // The deadline ends the check as a failure without lowering ReadTimeout: no answer is
        // kept, no banner or box shows, and the minute timer stays on.
        EXPECT_EQ(Form1->IdHTTP1->ReadTimeout, 30000);
        EXPECT_EQ(Unit1::ads_answer, "");
        EXPECT_FALSE(heart_shown());
        EXPECT_FALSE(Form1->ads_panel->Visible());
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_TRUE(Form1->Timer1->Enabled());
        EXPECT_EQ(checks(), before + 1);
    }
    // A sound reply afterwards shows the banner, so the checks were not stopped.
    server.answer("/wedding/ads.php", {200, "advertisment_show"});
    tick_and_wait();
    EXPECT_TRUE(Form1->ads_panel->Visible());
}

TEST_F(AdsCheckTest, FirstCheckAfterOneIntervalAndNoneOnceTheBannerShows)
{
    server.answer("/wedding/ads.php", {200, "advertisment_show"});
    server.answer("/wedding/banner.php", {200, "<html><body>banner</body></html>"});
    EXPECT_EQ(Form1->Timer1->Interval(), 60000);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    // With the default 60000 ms interval, nothing is sent within the first 300 ms.
    EXPECT_FALSE(wait_until([&] { return !server.requests().isEmpty(); }, 300));

    // A 100 ms interval brings the first check at once; once the banner shows, later ticks send
    // nothing more.
    Form1->Timer1->SetInterval(100);
    ASSERT_TRUE(wait_until([] { return Form1->ads_panel->Visible(); }));
    // The heart blinks, its click area stays; later ticks send nothing.
    QSet<bool> heart_phases;
    QElapsedTimer t;
    t.start();
    // Sampling for 1.5 s, with a 500 ms blink timer, sees the gold heart both visible and hidden
    // while the click area stays visible.
    while (t.elapsed() < 1500) {
        heart_phases.insert(Form1->ads_gold_heart->Visible());
        EXPECT_TRUE(Form1->ads_img->Visible());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(heart_phases.size(), 2);
    EXPECT_EQ(checks(), 1);
    EXPECT_EQ(Form1->AdsTimer->Interval(), 500);
}

TEST_F(AdsCheckTest, BannerShowsWithoutBorderMarginsOrSideScrollAndPushesTheCardDown)
{
    server.answer("/wedding/ads.php", {200, "advertisment_show"});
    server.answer("/wedding/banner.php",
                  {200,
                   "<html><body style='border: 4px solid blue; margin: 12px'>"
                   "<div style='width: 1500px; height: 40px; background: gold'>banner</div></body></html>"});
    const int card_top = Form1->display_panel->Top();
    tick_and_wait();
    ASSERT_TRUE(Form1->ads_panel->Visible());
    // The 70-pixel banner pushes the card down by its height.
    EXPECT_EQ(Form1->display_panel->Top(), card_top + 70);

    const QString style = "var s = getComputedStyle(document.body); "
                          "[location.pathname, s.borderTopStyle, s.marginTop, s.marginRight, s.marginBottom, "
                          "s.marginLeft, s.overflowX, s.overflowY].join(' ')";
    // The page loads after the panel shows, so the script is run again until the computed style
    // matches: the banner path, no border, zero margins, horizontal overflow hidden and vertical
    // overflow auto.
    EXPECT_TRUE(wait_until([&] {
        return eval(style).toString() == "/wedding/banner.php none 0px 0px 0px 0px hidden auto";
    })) << eval(style).toString().toStdString();
    EXPECT_TRUE(Form1->ads->Visible());
    // The browser sits at 0,0 and is 513 by 70 pixels.
    EXPECT_EQ(QRect(Form1->ads->Left(), Form1->ads->Top(), Form1->ads->Width(), Form1->ads->Height()),
              QRect(0, 0, 513, 70));
}

TEST_F(AdsCheckTest, RefusedBannerAddressLeavesThePanelHiddenAndChecksGoOn)
{
    server.answer("/wedding/ads.php", {200, "advertisment_show"});
    Form1->Timer1Timer(Form1->Timer1);
    // The host changes while the post is under way: the banner's address is then unusable.
    Unit1::web_host = "bad host";
    ASSERT_TRUE(wait_until([] { return !Form1->IdHTTP1->Busy(); }));
    // The heart shows from the successful check, but the panel stays hidden and no box appears.
    EXPECT_TRUE(heart_shown());
    EXPECT_FALSE(Form1->ads_panel->Visible());
    EXPECT_TRUE(dialogs.boxes.empty());

    Unit1::web_host = server.host();
    tick_and_wait();
    // The next tick makes the second check and shows the panel.
    EXPECT_EQ(checks(), 2);
    EXPECT_TRUE(Form1->ads_panel->Visible());
}

TEST_F(AdsCheckTest, HeartAndClickAreaOpenTheServicesPageInEitherBlinkPhase)
{
    Form1->ads_gold_heart->SetVisible(true);
    Form1->ads_img->SetVisible(true);
    // One click lands on the heart while it is visible and one on the click area with the heart
    // hidden, covering both blink phases; each click opens the services page.
    QTest::mouseClick(Form1->ads_gold_heart->Handle(), Qt::LeftButton);
    Form1->ads_gold_heart->SetVisible(false);
    QTest::mouseClick(Form1->ads_img->Handle(), Qt::LeftButton);
    const QString page = "open http://" + server.host() + "/wedding/service.php 3";
    EXPECT_EQ(shell.calls.join(" | ").toStdString(), (page + " | " + page).toStdString());
}

} // namespace
