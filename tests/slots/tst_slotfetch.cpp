#include "camserver/camserver.h"
#include "camserver/testpictures.h"
#include "slots/connectionphrases.h"
#include "slots/httpauth.h"
#include "slots/httpprotocol.h"
#include "slots/replybudget.h"
#include "slots/replyheader.h"
#include "slots/slotfetch.h"
#include "support/testca.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>
#include <array>
#include <memory>

// One fetch against loopback servers, without any widget.
class TestSlotFetch : public QObject
{
    Q_OBJECT

    CamServer m_server; // shared by all cases; each sets the routes it needs
    std::unique_ptr<SlotFetch> m_fetch;
    QList<int> m_progress; // the bar's value after each data event; -1 when it keeps its value
    std::unique_ptr<QSignalSpy> m_finished;
    std::unique_ptr<QSignalSpy> m_failed;
    TestCa m_ca;
    bool m_haveCa = false;

    FetchOutcome::Kind failure() const { return m_failed->value(0).value(0).value<FetchOutcome>().kind; }

    static CamReply reply(const QByteArray &status, const QList<QByteArray> &lines, const QByteArray &body)
    {
        CamReply r;
        r.bytes = CamServer::httpReply(status, lines, body);
        return r;
    }

    static CamReply picture(const QByteArray &body)
    {
        return reply("HTTP/1.1 200 OK",
                     {"Content-Type: image/jpeg", "Content-Length: " + QByteArray::number(body.size())},
                     body);
    }

    static CamReply redirect(const QByteArray &location)
    {
        return reply("HTTP/1.1 302 Found", {"Location: " + location, "Content-Length: 0"}, {});
    }

    static QByteArray authorization(const QByteArray &request)
    {
        const qsizetype at = request.indexOf("\r\nAuthorization: ");
        return at < 0 ? QByteArray() : request.mid(at + 17, request.indexOf("\r\n", at + 2) - at - 17);
    }

    static QHash<QByteArray, QByteArray> digestFields(const QByteArray &value)
    {
        QHash<QByteArray, QByteArray> fields;
        for (const QByteArray &field : value.mid(value.indexOf(' ') + 1).split(',')) {
            const qsizetype eq = field.indexOf('=');
            QByteArray v = field.mid(eq + 1).trimmed();
            if (v.startsWith('"'))
                v = v.mid(1, v.size() - 2);
            fields.insert(field.left(eq).trimmed(), v);
        }
        return fields;
    }

    QString local(const QByteArray &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()) + QString::fromUtf8(path);
    }

    // A picture stream's reply header: its Content-Type with the boundary parameter as given.
    static QByteArray streamHeader(const QByteArray &boundaryParameter, const QByteArray &more = {})
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; " + boundaryParameter + "\r\n" +
            more + "\r\n";
    }
    // One part: its delimiter line, header lines, blank line and body, with the line end after it.
    static QByteArray part(const QByteArray &delimiter, const QByteArray &type, const QByteArray &body,
                           bool withLength)
    {
        QByteArray bytes = delimiter + "\r\nContent-Type: " + type + "\r\n";
        if (withLength)
            bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        return bytes + "X-Part: yes\r\n\r\n" + body + "\r\n";
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        m_haveCa = m_ca.make();
    }

    void init()
    {
        m_fetch = std::make_unique<SlotFetch>();
        m_progress.clear();
        SlotFetch *f = m_fetch.get();
        connect(f, &SlotFetch::connected, f, &SlotFetch::sendRequest);
        connect(f, &SlotFetch::dataArrived, f,
                [this, f](qint32 bytesTotal) { m_progress.append(f->receive(bytesTotal).value_or(-1)); });
        m_finished = std::make_unique<QSignalSpy>(f, &SlotFetch::replyFinished);
        m_failed = std::make_unique<QSignalSpy>(f, &SlotFetch::failed);
    }

    void cleanup()
    {
        m_failed.reset();
        m_finished.reset();
        m_fetch.reset();
    }
    // Every error the library can report on a connection has a row of its own in the table, with
    // a phrase in our words: lower case, never the library's text.
    void errorPhrases_data()
    {
        QTest::addColumn<QString>("phrase"); // empty: no row
        QTest::addColumn<QString>("library"); // the library's text, when it has one for the error alone
        const QMetaEnum socketErrors = QMetaEnum::fromType<QAbstractSocket::SocketError>();
        for (int i = 0; i < socketErrors.keyCount(); ++i) {
            const std::span<const SocketErrorPhrase> table = socketErrorPhrases();
            const auto row = std::find_if(table.begin(), table.end(), [&](const SocketErrorPhrase &r) {
                return r.error == socketErrors.value(i);
            });
            QTest::newRow(socketErrors.key(i))
                << (row == table.end() ? QString() : QString::fromLatin1(row->phrase)) << QString();
        }
        const QMetaEnum certificateErrors = QMetaEnum::fromType<QSslError::SslError>();
        for (int i = 0; i < certificateErrors.keyCount(); ++i) {
            const auto error = QSslError::SslError(certificateErrors.value(i));
            if (error == QSslError::NoError)
                continue;
            const std::span<const CertificateErrorPhrase> table = certificateErrorPhrases();
            const auto row = std::find_if(table.begin(), table.end(),
                                          [&](const CertificateErrorPhrase &r) { return r.error == error; });
            QTest::newRow(certificateErrors.key(i))
                << (row == table.end() ? QString() : QString::fromLatin1(row->phrase))
                << QSslError(error).errorString();
        }
    }

    void errorPhrases()
    {
        QFETCH(QString, phrase);
        QFETCH(QString, library);
        QVERIFY(!phrase.isEmpty());
        QCOMPARE(phrase, phrase.toLower());
        QVERIFY2(phrase.compare(library, Qt::CaseInsensitive) != 0, qPrintable(library));
    }

    void mostTellingCertificateError()
    {
        // Who vouches for the certificate comes before whom it is for and when.
        const QList<QSslError> errors{QSslError(QSslError::CertificateExpired),
                                      QSslError(QSslError::HostNameMismatch),
                                      QSslError(QSslError::SelfSignedCertificate)};
        QCOMPARE(mostTellingError(errors).error(), QSslError::SelfSignedCertificate);
    }

    void roomFromTheDeclaredLength_data()
    {
        QTest::addColumn<int>("declared"); // the Content-Length sent; the size limit is 64 KiB
        QTest::addColumn<bool>("reserved"); // the whole reply's room is taken when the header ends
        QTest::newRow("within the limit") << 40000 << true;
        QTest::newRow("beyond the limit") << 100000 << false;
    }

    void roomFromTheDeclaredLength()
    {
        QFETCH(int, declared);
        const QByteArray header =
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(declared) + "\r\n\r\n";
        const QByteArray body(qMin(declared, 50000), 'x');
        m_fetch->setReplySizeLimit(64 * 1024);
        QVERIFY(m_fetch->start(QStringLiteral("/p.jpg"))); // no host: nothing connects
        m_fetch->receiveBytes(header + body.first(100));
        QTEST(m_fetch->replyBuffer().capacity() >= header.size() + declared, "reserved");
        m_fetch->receiveBytes(body.sliced(100));
        m_fetch->finish();
        QCOMPARE(m_fetch->replyBuffer(), body);
        // The body's bytes and no spare room but the header's, which is not copied away.
        QVERIFY(m_fetch->replyBuffer().capacity() <= header.size() + body.size());
    }

    void givenUpForSize_data()
    {
        QTest::addColumn<qsizetype>("headerLength"); // bytes before the blank line; the size limit is 1 MiB
        QTest::addColumn<QByteArray>("after"); // sent after them
        QTest::addColumn<int>("failure"); // FetchOutcome::Kind; -1: none
        constexpr qsizetype cap = HttpProtocol::kMaxHeaderBytes;
        constexpr int header = int(FetchOutcome::Kind::HeaderTooLarge);
        QTest::newRow("header at the cap") << cap << QByteArray("\r\n\r\n") << -1;
        QTest::newRow("header one byte over") << cap + 1 << QByteArray("\r\n\r\n") << header;
        QTest::newRow("no end yet, a blank line still fits") << cap + 3 << QByteArray() << -1;
        QTest::newRow("no end, no blank line can fit") << cap + 4 << QByteArray() << header;
        QTest::newRow("body past the size limit")
            << qsizetype(100) << "\r\n\r\n" + QByteArray((1 << 20) + 1, 'x')
            << int(FetchOutcome::Kind::ReplyTooLarge);
    }

    void givenUpForSize()
    {
        // Arriving in small pieces like a drip; what is given up is freed at once.
        QFETCH(qsizetype, headerLength);
        QFETCH(QByteArray, after);
        QByteArray reply = "HTTP/1.1 200 OK\r\nX-Long: ";
        reply += QByteArray(headerLength - reply.size(), 'a') + after;
        m_fetch->setReplySizeLimit(1 << 20);
        QVERIFY(m_fetch->start(QStringLiteral("/p.jpg")));
        for (qsizetype at = 0; at < reply.size() && m_failed->isEmpty(); at += 4093)
            m_fetch->receiveBytes(QByteArrayView(reply).sliced(at, qMin<qsizetype>(4093, reply.size() - at)));
        QTEST(m_failed->isEmpty() ? -1 : int(failure()), "failure");
        if (!m_failed->isEmpty())
            QCOMPARE(m_fetch->replyBuffer().capacity(), 0);
    }

    void budgetGivesUpTheGrowingOfEquals()
    {
        // Three replies in flight share 1000 bytes; the third grows to equal the largest and goes first.
        ReplyBudget budget(1000);
        std::array<SlotFetch, 3> fetches;
        const std::array<int, 3> held{450, 0, 300};
        for (std::size_t i = 0; i < 3; ++i) {
            fetches.at(i).setReplyBudget(&budget);
            QVERIFY(fetches.at(i).start(QStringLiteral("/p.jpg")));
            if (held.at(i) > 0)
                fetches.at(i).receiveBytes(QByteArray(held.at(i), 'x')); // a header block not ended yet
        }
        QSignalSpy failed(&fetches[2], &SlotFetch::failed);
        fetches[2].receiveBytes(QByteArray(300, 'x'));
        QCOMPARE(failed.value(0).value(0).value<FetchOutcome>().kind, FetchOutcome::Kind::OverBudget);
        QCOMPARE(fetches[0].replyBuffer().size(), 450);
        QCOMPARE(fetches[2].replyBuffer().capacity(), 0);
    }

    void progressThenAbandoned()
    {
        QTcpServer hanging; // never closes, writes only when told: each write is one data event
        QVERIFY(hanging.listen(QHostAddress::LocalHost));
        QVERIFY(m_fetch->start(QStringLiteral("http://127.0.0.1:%1/p.jpg").arg(hanging.serverPort())));
        QVERIFY(hanging.waitForNewConnection(5000));
        QTcpSocket *peer = hanging.nextPendingConnection();
        peer->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 8000\r\n\r\n" +
                    QByteArray(2000, 'x'));
        QTRY_COMPARE(m_fetch->bytesReceived(), 2000);
        peer->write(QByteArray(2000, 'x'));
        QTRY_COMPARE(m_fetch->bytesReceived(), 4000);
        QCOMPARE(m_progress, QList<int>({-1, 50})); // the header's own event moves nothing
        m_fetch->abandon(); // the half reply is freed at once, nothing more is reported
        QCOMPARE(m_fetch->replyBuffer().capacity(), 0);
        QVERIFY(!m_fetch->hasConnection());
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(m_progress.size(), 2);
        QCOMPARE(m_finished->size(), 0);
    }

    void boundedReadsWholeAtContentLength()
    {
        // Several reads' worth at once, then the connection kept open: bounded events, whole at its length.
        const QByteArray body(3 * HttpProtocol::kMaxReadPerEvent + 17, 'b');
        CamReply reply = picture(body);
        reply.end = CamReply::End::KeepOpen;
        m_server.setReply("/open.jpg", reply);
        qsizetype largestRead = 0;
        qsizetype before = 0;
        SlotFetch *f = m_fetch.get();
        connect(f, &SlotFetch::dataArrived, f, [&, f] {
            largestRead = qMax(largestRead, f->replyBuffer().size() - before);
            before = f->replyBuffer().size();
        });
        QVERIFY(f->start(local("/open.jpg")));
        QVERIFY(m_finished->wait());
        QVERIFY(!f->hasConnection());
        QVERIFY(largestRead <= HttpProtocol::kMaxReadPerEvent);
        QCOMPARE(m_progress.last(), 100);
        f->finish();
        QCOMPARE(f->replyBuffer(), body);
    }

    // A reply that brings the body the slot shows is compared as it arrives and not stored again:
    // its body is the shown one, shared. Any other body arrives byte for byte as sent.
    void shownBodyNotStoredAgain_data()
    {
        QTest::addColumn<QByteArray>("body"); // sent after the header
        QTest::addColumn<QByteArray>("header"); // the header lines besides the Content-Type
        QTest::addColumn<int>("pieces"); // the body in this many writes
        QTest::addColumn<bool>("shared"); // the finished body is the shown body's own storage
        const QByteArray shown = TestPictures::jpeg(320, 240);
        const auto length = [](const QByteArray &body) {
            return "Content-Length: " + QByteArray::number(body.size());
        };
        QByteArray middle = shown;
        middle[middle.size() / 2] = char(middle[middle.size() / 2] ^ 1);
        QByteArray first = shown;
        first[0] = 'x';
        QTest::newRow("the shown bytes, with their length") << shown << length(shown) << 1 << true;
        QTest::newRow("the shown bytes, in pieces, no length") << shown << QByteArray("X-A: b") << 4 << true;
        QTest::newRow("one byte different in the middle") << middle << length(middle) << 4 << false;
        QTest::newRow("the first byte different") << first << length(first) << 1 << false;
        QTest::newRow("the shown bytes and more") << shown + "tail" << QByteArray("X-A: b") << 3 << false;
        QTest::newRow("cut short") << shown.first(1000) << QByteArray("X-A: b") << 2 << false;
        QTest::newRow("another length declared") << shown + 'x' << length(shown + 'x') << 2 << false;
        QTest::newRow("chunked") << QByteArray::number(shown.size(), 16) + "\r\n" + shown + "\r\n0\r\n\r\n"
                                 << QByteArray("Transfer-Encoding: chunked") << 2 << false;
    }

    void shownBodyNotStoredAgain()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, header);
        QFETCH(int, pieces);
        const QByteArray shown = TestPictures::jpeg(320, 240);
        CamReply reply;
        reply.bytes = CamServer::httpReply("HTTP/1.1 200 OK", {"Content-Type: image/jpeg", header}, body);
        const qsizetype bodyStart = reply.bytes.size() - body.size();
        for (int n = 0; n < pieces; ++n)
            reply.splitAt.append(bodyStart + body.size() * n / pieces);
        reply.delayMs = 20;
        m_server.setReply("/shown.jpg", reply);
        ReplyBudget budget;
        m_fetch->setReplyBudget(&budget);
        const auto unsetBudget = qScopeGuard([this] { m_fetch->setReplyBudget(nullptr); });
        qsizetype heldMost = 0;
        connect(m_fetch.get(), &SlotFetch::dataArrived, m_fetch.get(),
                [&] { heldMost = qMax(heldMost, budget.held()); });
        QVERIFY(m_fetch->start(local("/shown.jpg"), shown));
        QVERIFY(m_finished->wait());
        const FinishedReply finished = m_fetch->finish();
        QVERIFY(finished.hasHeader);
        QCOMPARE(m_fetch->replyBuffer(), body);
        QCOMPARE(m_fetch->bytesReceived(), body.size());
        QTEST(m_fetch->replyBuffer().constData() == shown.constData(), "shared");
        QCOMPARE(budget.held(), 0);
        QFETCH(bool, shared);
        if (shared)
            QVERIFY(heldMost < bodyStart + 4096); // the header, never the body
    }

    // A picture stream ends at its first whole picture part: that part is the reply, the slot
    // closes the connection, and a stream that gives no picture fails with its reason.
    void pictureStream_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // sent, then the connection is kept open
        QTest::addColumn<QList<qsizetype>>("splitAt"); // separate writes, 30 ms apart
        QTest::addColumn<bool>("closeAtEnd"); // the server closes after the bytes
        QTest::addColumn<qsizetype>("sizeLimit"); // the reply size limit; 0: the program's own
        QTest::addColumn<bool>("pictureExpected");
        QTest::addColumn<QString>("failure"); // the outcome's text when no picture comes
        const QByteArray jpeg = TestPictures::jpeg(64, 48);
        const QByteArray next = TestPictures::jpeg(64, 48, Qt::red);
        const QList<qsizetype> whole;
        const QString none;
        QTest::newRow("unquoted boundary, parts with lengths")
            << streamHeader("boundary=frame") + part("--frame", "image/jpeg", jpeg, true) +
                part("--frame", "image/jpeg", next, true)
            << whole << false << qsizetype(0) << true << none;
        QTest::newRow("quoted boundary, part without length")
            << streamHeader("boundary=\"a frame\"") + part("--a frame", "image/jpeg", jpeg, false) +
                "--a frame\r\n"
            << whole << false << qsizetype(0) << true << none;
        QTest::newRow("delimiters without the leading dashes")
            << streamHeader("boundary=frame") + part("frame", "image/jpeg", jpeg, true) + "frame\r\n"
            << whole << false << qsizetype(0) << true << none;
        QTest::newRow("a text part before the picture")
            << streamHeader("boundary=frame") + part("--frame", "text/plain", "hello", false) +
                part("--frame", "image/jpeg", jpeg, false) + "--frame\r\n"
            << whole << false << qsizetype(0) << true << none;
        const QByteArray split =
            streamHeader("boundary=frame") + part("--frame", "image/jpeg", jpeg, false) + "--frame\r\n";
        const qsizetype second = split.lastIndexOf("--frame");
        QTest::newRow("a delimiter split across reads")
            << split << QList<qsizetype>{second + 3, second + 8} << false << qsizetype(0) << true << none;
        QTest::newRow("the last part ends at the server's close")
            << streamHeader("boundary=frame") + part("--frame", "image/jpeg", jpeg, false) + "--frame"
            << whole << true << qsizetype(0) << true << none;
        QTest::newRow("never a whole part")
            << streamHeader("boundary=frame") + "--frame\r\nContent-Type: image/jpeg\r\n\r\n" +
                jpeg.first(100)
            << whole << false << qsizetype(0) << false << QStringLiteral("no answer for 1 s");
        // The header comes first: a reply's first read that is larger than a reply may be fails as such.
        const QList<qsizetype> afterHeader{streamHeader("boundary=frame").size()};
        QTest::newRow("a part larger than a reply may be")
            << streamHeader("boundary=frame") + part("--frame", "image/jpeg", QByteArray(5000, 'x'), true)
            << afterHeader << false << qsizetype(4000) << false
            << QStringLiteral("picture stream part too large");
        QTest::newRow("a part without length growing past it")
            << streamHeader("boundary=frame") + "--frame\r\nContent-Type: image/jpeg\r\n\r\n" +
                QByteArray(5000, 'x')
            << afterHeader << false << qsizetype(4000) << false
            << QStringLiteral("picture stream part too large");
        QTest::newRow("closed within the picture")
            << streamHeader("boundary=frame") + "--frame\r\nContent-Type: image/jpeg\r\n\r\n" +
                jpeg.first(100)
            << whole << true << qsizetype(0) << false
            << QStringLiteral("picture stream closed before a whole picture");
        QTest::newRow("ended without a picture")
            << streamHeader("boundary=frame") + part("--frame", "text/plain", "hello", true) + "--frame--\r\n"
            << whole << false << qsizetype(0) << false
            << QStringLiteral("picture stream ended without a picture");
        QTest::newRow("no boundary") << streamHeader("charset=x") + part("--frame", "image/jpeg", jpeg, true)
                                     << whole << false << qsizetype(0) << false
                                     << QStringLiteral("picture stream without a boundary");
        QTest::newRow("sent in chunks")
            << streamHeader("boundary=frame", "Transfer-Encoding: chunked\r\n") + "10\r\n--frame\r\n"
            << whole << false << qsizetype(0) << false << QStringLiteral("picture stream sent in chunks");
        QTest::newRow("more than a reply may be, without a picture")
            << streamHeader("boundary=frame") + part("--frame", "text/plain", QByteArray(3000, 't'), true) +
                part("--frame", "text/plain", QByteArray(3000, 't'), true)
            << afterHeader << false << qsizetype(4000) << false << QStringLiteral("reply too large");
    }

    void pictureStream()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<qsizetype>, splitAt);
        QFETCH(bool, closeAtEnd);
        QFETCH(qsizetype, sizeLimit);
        QFETCH(bool, pictureExpected);
        CamReply reply;
        reply.bytes = bytes;
        reply.splitAt = splitAt;
        reply.delayMs = 30;
        reply.end = closeAtEnd ? CamReply::End::Close : CamReply::End::KeepOpen;
        m_server.setReply("/stream.mjpg", reply);
        if (sizeLimit > 0)
            m_fetch->setReplySizeLimit(sizeLimit);
        ReplyBudget budget;
        m_fetch->setReplyBudget(&budget);
        const auto unsetBudget = qScopeGuard([this] { m_fetch->setReplyBudget(nullptr); });
        m_fetch->setStallLimit(std::chrono::seconds(1));
        QVERIFY(m_fetch->start(local("/stream.mjpg")));
        QTRY_VERIFY(!m_finished->isEmpty() || !m_failed->isEmpty());
        QCOMPARE(m_finished->size(), int(pictureExpected));
        QVERIFY(!m_fetch->hasConnection()); // the slot closed it, or it failed
        if (!pictureExpected) {
            QTEST(m_failed->value(0).value(0).value<FetchOutcome>().text(), "failure");
            QCOMPARE(budget.held(), 0);
            return;
        }
        QCOMPARE(budget.held(), m_fetch->replyBuffer().size()); // the part is held until finished
        const FinishedReply finished = m_fetch->finish();
        QCOMPARE(m_fetch->replyBuffer(), TestPictures::jpeg(64, 48));
        QVERIFY(isPictureHeader(finished.headerBlock));
        QVERIFY(finished.headerBlock.contains("\r\nX-Part: yes"));
        QVERIFY(!finished.headerBlock.contains("multipart"));
        QCOMPARE(budget.held(), 0);
    }

    // A stream part held by the reader counts against the budget of all replies in flight.
    void streamPartCountsInTheBudget()
    {
        CamReply reply;
        reply.bytes = streamHeader("boundary=frame") + "--frame\r\nContent-Type: image/jpeg\r\n\r\n" +
            QByteArray(3000, 'x');
        reply.end = CamReply::End::KeepOpen;
        m_server.setReply("/held.mjpg", reply);
        ReplyBudget budget;
        m_fetch->setReplyBudget(&budget);
        const auto unsetBudget = qScopeGuard([this] { m_fetch->setReplyBudget(nullptr); });
        QVERIFY(m_fetch->start(local("/held.mjpg")));
        QTRY_VERIFY(budget.held() >= 3000);
        QVERIFY(m_fetch->replyBuffer().size() < 3000); // the reader holds the part, not the buffer
        m_fetch->abandon();
        QCOMPARE(budget.held(), 0);
    }

    void secure_data()
    {
        QTest::addColumn<int>("server"); // TestCa::Server
        QTest::addColumn<bool>("trustTestCa");
        QTest::addColumn<QString>("path"); // on the plain server; "https:" paths on the secure one
        QTest::addColumn<int>("outcome"); // FetchOutcome::Kind; -1: the picture is shown
        QTest::addColumn<QString>("text"); // the outcome's text
        using K = FetchOutcome::Kind;
        const int good = int(TestCa::Server::Good);
        const int untrusted = int(K::CertificateNotTrusted);
        QTest::newRow("expired") << int(TestCa::Server::Expired) << true << "https:/pic.jpg" << untrusted
                                 << "certificate expired";
        QTest::newRow("another host") << int(TestCa::Server::OtherHost) << true << "https:/pic.jpg"
                                      << untrusted << "certificate is for another host";
        QTest::newRow("self-signed") << int(TestCa::Server::SelfSigned) << true << "https:/pic.jpg"
                                     << untrusted << "certificate not trusted (self-signed)";
        QTest::newRow("test authority not handed over") << good << false << "https:/pic.jpg" << untrusted
                                                        << "certificate not trusted (unknown authority)";
        QTest::newRow("chain of 5") << good << true << "/r5" << -1 << "";
        QTest::newRow("chain of 6") << good << true << "/r6" << int(K::TooManyRedirects)
                                    << "too many redirects";
        QTest::newRow("http to https") << good << true << "/up" << -1 << "";
        QTest::newRow("https to http") << good << true << "https:/down" << int(K::InsecureRedirect)
                                       << "redirect to an unencrypted address refused";
    }

    void secure()
    {
        if (!m_haveCa)
            QSKIP("no openssl program to make test certificates");
        QFETCH(int, server);
        QFETCH(QString, path);
        QFETCH(int, outcome);
        CamServer secure;
        QVERIFY(secure.listenSecure(m_ca.serverConfiguration(TestCa::Server(server))));
        QFETCH(bool, trustTestCa);
        if (trustTestCa)
            m_fetch->setExtraCaCertificates(m_ca.authority());
        const QByteArray body = TestPictures::jpeg(64, 48);
        const QByteArray plainBase = "http://127.0.0.1:" + QByteArray::number(m_server.port());
        const QByteArray secureBase = "https://127.0.0.1:" + QByteArray::number(secure.port());
        m_server.setReply("/r0", picture(body));
        for (int i = 1; i <= 6; ++i)
            m_server.setReply("/r" + QByteArray::number(i), redirect("/r" + QByteArray::number(i - 1)));
        m_server.setReply("/up", redirect(secureBase + "/pic.jpg"));
        secure.setReply("/pic.jpg", picture(body));
        secure.setReply("/down", redirect(plainBase + "/r0"));
        const QString address = path.startsWith(u"https:") ? QString::fromLatin1(secureBase) + path.mid(6)
                                                           : QString::fromLatin1(plainBase) + path;
        QVERIFY(m_fetch->start(address));
        QTRY_COMPARE(m_finished->size() + m_failed->size(), 1);
        if (outcome >= 0) {
            QCOMPARE(int(failure()), outcome);
            const FetchOutcome failed = m_failed->value(0).value(0).value<FetchOutcome>();
            QTEST(failed.text(), "text");
            if (outcome == int(FetchOutcome::Kind::CertificateNotTrusted))
                QVERIFY(!failed.libraryText.isEmpty()); // kept for the status line
            if (outcome == int(FetchOutcome::Kind::CertificateNotTrusted))
                QCOMPARE(secure.requests().size(), 0);
            return;
        }
        m_fetch->finish();
        QCOMPARE(m_fetch->replyBuffer(), body);
    }

    void onlyOutdatedTls()
    {
        // What a server that speaks nothing newer than TLS 1.1 answers to a TLS 1.2 greeting.
        QTcpServer old;
        QVERIFY(old.listen(QHostAddress::LocalHost));
        connect(&old, &QTcpServer::newConnection, this, [&old] {
            QTcpSocket *peer = old.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, peer, [peer] {
                peer->readAll();
                peer->write(QByteArray("\x15\x03\x01\x00\x02\x02\x46", 7)); // fatal protocol_version alert
                peer->disconnectFromHost();
            });
        });
        QVERIFY(m_fetch->start(QStringLiteral("https://127.0.0.1:%1/p.jpg").arg(old.serverPort())));
        QTRY_COMPARE(m_failed->size(), 1);
        QCOMPARE(m_failed->value(0).value(0).value<FetchOutcome>().text(),
                 QStringLiteral("server offers only outdated TLS versions"));
    }

    void passwordStaysWithItsPort()
    {
        // Both ask for a password; the first takes it, then sends the fetch to the second.
        CamServer other;
        QVERIFY(other.listen());
        const CamReply ask =
            reply("HTTP/1.1 401 Unauthorized", {"WWW-Authenticate: Basic realm=\"cam\""}, {});
        other.setReply("/pw.jpg", ask);
        const QByteArray elsewhere = "http://127.0.0.1:" + QByteArray::number(other.port()) + "/pw.jpg";
        m_server.setHandler("/moved.jpg", [&](const QByteArray &request) {
            return authorization(request).isEmpty() ? ask : redirect(elsewhere);
        });
        const qsizetype before = m_server.requests().size();
        QVERIFY(
            m_fetch->start(QStringLiteral("http://ann:s3cret@127.0.0.1:%1/moved.jpg").arg(m_server.port())));
        QVERIFY(m_finished->wait());
        QVERIFY(m_fetch->finish().headerBlock.startsWith("HTTP/1.1 401"));
        QCOMPARE(m_server.requests().size() - before, 2); // asked, then answered
        QCOMPARE(other.requests().size(), 1);
        QCOMPARE(authorization(other.requests().value(0)), QByteArray());
    }

    void digestPassword()
    {
        // Asked once, then answered at once with the nonce counted on, then afresh when it runs out.
        QByteArray nonce = "nonce-1";
        QByteArray staleNonce;
        m_server.setHandler("/pw.jpg", [&](const QByteArray &request) {
            const QHash<QByteArray, QByteArray> f = digestFields(authorization(request));
            const AuthChallenge c{AuthChallenge::Scheme::Digest, "cam", f.value("nonce"), {}, "MD5", true};
            const DigestInput input{
                QStringLiteral("ann"), QStringLiteral("s3cret"),          "GET",
                f.value("uri"),        f.value("nc").toUInt(nullptr, 16), f.value("cnonce")};
            const bool stale = !staleNonce.isEmpty() && f.value("nonce") == staleNonce;
            if (!stale && f.value("nonce") == nonce && f.value("response") == digestResponse(c, input))
                return picture(TestPictures::jpeg(64, 48));
            return reply("HTTP/1.1 401 Unauthorized",
                         {"WWW-Authenticate: Digest realm=\"cam\", qop=\"auth\", algorithm=MD5, nonce=\"" +
                          nonce + "\"" + (stale ? ", stale=true" : "")},
                         {});
        });
        const QString address = QStringLiteral("http://ann:s3cret@127.0.0.1:%1/pw.jpg").arg(m_server.port());
        const qsizetype before = m_server.requests().size();
        for (const QByteArray nc : {"00000001", "00000002", "00000001"}) {
            if (m_finished->size() == 2) {
                staleNonce = nonce;
                nonce = "nonce-2";
            }
            QVERIFY(m_fetch->start(address));
            QVERIFY(m_finished->wait());
            QVERIFY(m_fetch->finish().headerBlock.startsWith("HTTP/1.1 200"));
            QCOMPARE(digestFields(authorization(m_server.requests().last())).value("nc"), nc);
        }
        const QList<QByteArray> requests = m_server.requests().mid(before);
        QCOMPARE(requests.size(), 5); // asked and answered; answered at once; stale and answered
        QCOMPARE(authorization(requests[0]), QByteArray()); // nothing before the server asks
    }
};

QTEST_GUILESS_MAIN(TestSlotFetch)
#include "tst_slotfetch.moc"
