// The HTTP client's replies and failures, its read time-out and a post abandoned with its client.
#include "net/http_client.h"
#include "support/program_fixture.h"
#include "support/wait.h"
#include "support/web_server.h"
#include "system/sysutils.h"

#include <QElapsedTimer>
#include <QFile>
#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The process's resident memory now, in KiB.
qint64 resident_kib()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

class HttpTest : WithTestApplication, public ::testing::Test {
protected:
    // Posts one field to path and waits up to ms for the end. The result is shared with the
    // callback, which may still come after the wait has given up.
    TPostResult post(const QString& path, int ms = 30000)
    {
        TIdMultiPartFormDataStream form;
        form.AddFormField("cmd", "x");
        auto result = std::make_shared<std::optional<TPostResult>>();
        http.Post("http://" + server.host() + path, form, [result](const TPostResult& r) { *result = r; });
        wait_until([&] { return result->has_value(); }, ms);
        return result->value_or(TPostResult{false, {}, "no result"});
    }

    WebServer server;
    TIdHTTP http;
};

TEST_F(HttpTest, RepliesAndStatuses)
{
    server.answer("/ok", {200, "fine"});
    server.answer("/created", {201, "made"});
    server.answer("/moved", {302, "elsewhere", "text/html", {{"Location", "/ok"}}});
    server.answer("/broken", {500, "fine"});
    struct Case {
        const char* path;
        bool ok;
        const char* text;
    } cases[] = {{"/ok", true, "fine"},
                 {"/created", true, "made"},
                 {"/moved", false, ""},
                 {"/broken", false, ""},
                 {"/missing", false, ""}};
    for (const Case& c : cases) {
        const TPostResult r = post(c.path);
        EXPECT_EQ(r.Ok, c.ok) << c.path << " " << r.Error.toStdString();
        EXPECT_EQ(r.Text, c.text) << c.path;
        EXPECT_EQ(r.Error.isEmpty(), c.ok) << c.path;
    }
    EXPECT_EQ(server.requests().size(), 5);
}

TEST_F(HttpTest, SilentServerFailsAfterTheReadTimeOut)
{
    server.answer("/silent", {200, "", "text/html", {}, true});
    http.ReadTimeout = 400;
    QElapsedTimer t;
    t.start();
    // A post that never ended would come back as "no result" from the wait's deadline.
    const TPostResult r = post("/silent");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error.toStdString(), "Read timed out");
    EXPECT_GE(t.elapsed(), 400);
    EXPECT_FALSE(http.Busy());
    EXPECT_TRUE(wait_until([&] { return server.open_connections() == 0; }));
}

// A reply that flows without end is cut once it outgrows any real answer, and memory stays flat.
TEST_F(HttpTest, EndlessReplyFailsOnceItOutgrowsTheLimit)
{
    server.answer("/endless", WebReply::endless_body("advertisment_show"));
    http.ReadTimeout = 30000;
    const qint64 before = resident_kib();
    const TPostResult r = post("/endless", 5000);
    const qint64 grown = resident_kib() - before;
    std::printf("endless reply: %lld KiB more resident memory, %lld bytes sent\n", qlonglong(grown),
                qlonglong(server.body_bytes_sent()));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error.toStdString(), "Reply too long");
    EXPECT_TRUE(r.Text.isEmpty());
    EXPECT_GT(server.body_bytes_sent(), TIdHTTP::MaxReplyBytes);
    EXPECT_LT(grown, 32 * 1024);
    EXPECT_FALSE(http.Busy());
    EXPECT_TRUE(wait_until([&] { return server.open_connections() == 0; }));
}

// Each byte in time for the read time-out: only the whole exchange's deadline ends the post.
TEST_F(HttpTest, TrickleFailsAtTheDeadlineOfTheWholeExchange)
{
    server.answer("/trickle", WebReply::endless_body("advertisment_show", 50));
    // A read time-out just short of the deadline: a loaded machine's stall between two bytes does
    // not end the post first, and the post still ends at the deadline, not after the time-out.
    http.ReadTimeout = 1400;
    http.Deadline = 1500;
    QElapsedTimer t;
    t.start();
    const TPostResult r = post("/trickle", 10000);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error.toStdString(), "Deadline passed");
    EXPECT_GE(t.elapsed(), 1500);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(wait_until([&] { return server.open_connections() == 0; }));
}

TEST_F(HttpTest, ConnectionThatIsNeverTakenFailsAfterTheReadTimeOut)
{
    // A listener whose queue is full: further connections wait unanswered.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        ::connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), length);
    }
    http.ReadTimeout = 400;
    QElapsedTimer t;
    t.start();
    auto result = std::make_shared<std::optional<TPostResult>>();
    http.Post(QString("http://127.0.0.1:%1/").arg(ntohs(address.sin_port)), {},
              [result](const TPostResult& r) { *result = r; });
    const bool ended = wait_until([&] { return result->has_value(); });
    for (int fd : fillers)
        close(fd);
    close(listener);
    ASSERT_TRUE(ended);
    const TPostResult& r = **result;
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error.toStdString(), "Read timed out");
    EXPECT_GE(t.elapsed(), 400);
}

TEST_F(HttpTest, SecondPostWhileOneIsUnderWayRaisesAndAClientGoneAbandonsItsPost)
{
    server.answer("/silent", {200, "", "text/html", {}, true});
    auto client = std::make_unique<TIdHTTP>();
    bool called = false;
    const QString url = "http://" + server.host() + "/silent";
    client->Post(url, {}, [&](const TPostResult&) { called = true; });
    EXPECT_TRUE(client->Busy());
    EXPECT_THROW(client->Post(url, {}, [](const TPostResult&) {}), Exception);
    ASSERT_TRUE(server.wait_for_requests(1));
    // Without a read time-out the post would wait until its deadline: the client's end cuts it and closes
    // its connection, rather than waiting for it or leaving it running.
    client.reset();
    EXPECT_TRUE(wait_until([&] { return server.open_connections() == 0; }));
    EXPECT_FALSE(called);
}

} // namespace
