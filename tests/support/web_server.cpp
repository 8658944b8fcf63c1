/*
 * Serves scripted HTTP replies to test clients on the loopback interface. Each accepted socket
 * gets a buffer in pending_, and read collects bytes in it until the headers and the
 * Content-Length body are whole. read then records the request and hands it to respond. respond
 * picks the reply set by answer, or a 404, and then writes it and closes, stays silent, or streams
 * the body through send_endless.
 */
#include "support/web_server.h"

#include "support/wait.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

QByteArray WebRequest::header(const QByteArray& name) const
{
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QList<QPair<QByteArray, QByteArray>> WebRequest::form_fields() const
{
    QList<QPair<QByteArray, QByteArray>> fields;
    const QByteArray type = header("Content-Type");
    // Without a boundary the body is read as URL-encoded: "a=1&b=x%20y" gives (a, 1) and (b, "x
    // y").
    const int b = type.indexOf("boundary=");
    if (b < 0) {
        for (const auto& [n, v] : QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded))
            fields.append({n.toUtf8(), v.toUtf8()});
        return fields;
    }
    // 9 is the length of "boundary=". Each part starts after "--" plus the boundary.
    const QByteArray delimiter = "--" + type.mid(b + 9);
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype start = at + delimiter.size() + 2; // past the delimiter's line break
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        const QByteArray part = body.mid(start, next - start);
        const qsizetype split = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(split);
        const qsizetype n = head.indexOf("name=\"");
        if (split >= 0 && n >= 0) {
            const qsizetype end = head.indexOf('"', n + 6);
            fields.append({head.mid(n + 6, end - n - 6), part.mid(split + 4)});
        }
        // Steps past the "\r\n" so the next search treats this part's closing delimiter as the
        // next part's opening one. The final "--boundary--" has no delimiter after it, which ends
        // the loop.
        at = next + 2;
    }
    return fields;
}

WebServer::WebServer() : server_(std::make_unique<QTcpServer>())
{
    server_->listen(QHostAddress::LocalHost);
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] {
        while (QTcpSocket* s = server_->nextPendingConnection()) {
            // Every socket gets an entry at once, so open_connections also counts connections that
            // have sent nothing yet.
            pending_[s] = {};
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
            QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                pending_.remove(s);
                s->deleteLater();
            });
        }
    });
}

WebServer::~WebServer()
{
    // Open connections go with the server and must not call back into a half-destroyed one.
    for (QTcpSocket* s : pending_.keys())
        s->disconnect();
    server_.reset();
}

quint16 WebServer::port() const
{
    return server_->serverPort();
}

QString WebServer::host() const
{
    return QString("127.0.0.1:%1").arg(port());
}

void WebServer::answer(const QByteArray& path, const WebReply& reply)
{
    replies_[path] = reply;
}

bool WebServer::wait_for_requests(int count, int ms) const
{
    return wait_until([&] { return requests_.size() >= count; }, ms);
}

void WebServer::read(QTcpSocket* socket)
{
    // Bytes may arrive over several readyRead calls, and they collect here until the request is
    // whole.
    QByteArray& data = pending_[socket];
    data += socket->readAll();
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    WebRequest r;
    const QList<QByteArray> lines = data.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = first.value(0);
    r.path = first.value(1);
    r.version = first.value(2);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            r.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // A missing Content-Length reads as 0, so a request without a body is complete at the blank
    // line.
    const qsizetype length = r.header("Content-Length").toLongLong();
    // Example: if the headers end at 100 and Content-Length is 20, 124 bytes must be buffered
    // before the request counts.
    if (data.size() < end + 4 + length)
        return;
    r.body = data.mid(end + 4, length);
    data.clear();
    requests_.append(r);
    respond(socket, r);
}

void WebServer::respond(QTcpSocket* socket, const WebRequest& request)
{
    const QByteArray path = request.path.left(request.path.indexOf('?'));
    WebReply reply;
    // An exact match including the query wins over the path without it: "/a?x=1" uses a reply for
    // "/a?x=1" before one for "/a".
    if (replies_.contains(request.path))
        reply = replies_[request.path];
    else if (replies_.contains(path))
        reply = replies_[path];
    else
        reply = WebReply{404, "Not found", "text/plain", {}, false};
    if (reply.never_answer)
        return;
    if (reply.endless) {
        send_endless(socket, reply);
        return;
    }
    QByteArray out = "HTTP/1.0 " + QByteArray::number(reply.status) + " Status\r\n";
    out += "Content-Type: " + reply.content_type + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [n, v] : reply.headers)
        out += n + ": " + v + "\r\n";
    out += "Connection: close\r\n\r\n" + reply.body;
    socket->write(out);
    body_bytes_sent_ += reply.body.size();
    socket->disconnectFromHost();
}

void WebServer::send_endless(QTcpSocket* socket, const WebReply& reply)
{
    socket->write("HTTP/1.0 200 OK\r\nContent-Type: " + reply.content_type + "\r\nConnection: close\r\n\r\n");
    // An empty body would make the position's modulo divide by zero, so one byte "x" stands in.
    const QByteArray body = reply.body.isEmpty() ? QByteArray("x") : reply.body;
    if (reply.byte_every_ms > 0) {
        // The timer goes with the socket when the client hangs up.
        auto* timer = new QTimer(socket);
        // Shared so that every timer tick advances the same position through the body and wraps
        // back to its start.
        auto at = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [this, socket, body, at] {
            socket->write(body.mid(*at, 1));
            *at = (*at + 1) % body.size();
            ++body_bytes_sent_;
        });
        timer->start(reply.byte_every_ms);
        return;
    }
    // Keeps a little queued, so the body flows as fast as the client reads and no faster.
    QByteArray block;
    while (block.size() < 65536)
        block += body;
    auto top_up = [this, socket, block] {
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 2 * block.size()) {
            socket->write(block);
            body_bytes_sent_ += block.size();
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, top_up);
    // The first call fills the queue, and bytesWritten keeps it topped up after that.
    top_up();
}
