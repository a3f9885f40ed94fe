#include "slots/camaddress.h"
#include "slots/dechunk.h"
#include "slots/headerendscanner.h"
#include "slots/httprequest.h"
#include "slots/refreshschedule.h"
#include "slots/replybody.h"
#include "slots/replyheader.h"

#include <QtTest>

// The byte side of a fetch: the address taken apart (secure, with a password), the request sent,
// the reply read.
class TestSlotProtocol : public QObject
{
    Q_OBJECT

    // A stand-in JPEG: start-of-image marker, some bytes, end-of-image marker.
    static QByteArray jpeg() { return QByteArray("\xFF\xD8\xFF\xE0 jpeg data \xFF\xD9"); }

private slots:
    void splitAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host"); // empty column values for a bad address
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("hostHeader");
        QTest::addColumn<QString>("connectHost");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        const auto good = [](const char *tag, const char *address, const char *host, const char *path,
                             int port, const char *hostHeader, const char *connectHost, bool secure = false,
                             const char *userName = "", const QString &password = {}) {
            QTest::newRow(tag) << QString::fromUtf8(address) << QString::fromLatin1(host)
                               << QString::fromLatin1(path) << port << QString::fromLatin1(hostHeader)
                               << QString::fromLatin1(connectHost) << secure << QString::fromLatin1(userName)
                               << password;
        };
        good("query kept", "http://cam.test/images/live.jpg?size=2", "cam.test", "/images/live.jpg?size=2",
             80, "cam.test", "cam.test");
        good("port with a leading 0", "cam:080/p", "cam", "/p", 80, "cam:80", "cam");
        good("IPv6", "http://[::1]:8080/p.jpg", "[::1]", "/p.jpg", 8080, "[::1]:8080", "::1");
        good("HTTPS in capitals, own port", "HTTPS://cam.test:8443/p.jpg", "cam.test", "/p.jpg", 8443,
             "cam.test:8443", "cam.test", true);
        good("password, percent-decoded", "http://ann:p%40ss%3Aw%C3%B6rd@cam.test/p.jpg", "cam.test",
             "/p.jpg", 80, "cam.test", "cam.test", false, "ann", QStringLiteral("p@ss:w\u00f6rd"));
        good("@ in the path is no password", "cam.test/a@b.jpg", "cam.test", "/a@b.jpg", 80, "cam.test",
             "cam.test");
        const std::pair<const char *, const char *> bad[] = {
            {"no path", "http://cam.test"},
            {"capital prefix", "HTTP://cam/p.jpg"},
            {"port 0", "cam:0/p"},
            {"IPv6 not closed", "[::1/p.jpg"},
            {"CR LF in the path", "cam/p.jpg\r\nX-Injected: 1"},
            {"line break in the decoded password", "http://ann:x%0D%0AX-Injected:1@cam.test/p.jpg"},
        };
        for (const auto &[tag, address] : bad)
            QTest::newRow(tag) << QString::fromLatin1(address) << QString() << QString() << 0 << QString()
                               << QString() << false << QString() << QString();
    }

    void splitAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, host);
        const AddressSplit split = ::splitAddress(address);
        QCOMPARE(split.status == AddressSplit::Status::Ok, !host.isEmpty());
        if (host.isEmpty())
            return;
        QCOMPARE(split.address.hostName, host);
        QTEST(split.address.requestPath, "path");
        QTEST(int(split.address.port), "port");
        QTEST(split.address.hostHeader, "hostHeader");
        QTEST(split.address.connectHost(), "connectHost");
        QTEST(split.address.secure, "secure");
        QTEST(split.address.userName, "userName");
        QTEST(split.address.password, "password");
    }

    void request_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("requestLine"); // sent with "Host: [::1]:8080"
        QTest::newRow("spaces escaped")
            << "/live images/cam 1.jpg" << QByteArray("GET /live%20images/cam%201.jpg HTTP/1.1");
        QTest::newRow("%20 not escaped again")
            << "/a%20b.jpg?x=%" << QByteArray("GET /a%20b.jpg?x=% HTTP/1.1");
        // The bytes the list file holds for the path (UTF-8 here), not one byte a character.
        QTest::newRow("accent and euro sign") << QStringLiteral("/caf\u00e9 \u20ac.jpg")
                                              << QByteArray("GET /caf\xC3\xA9%20\xE2\x82\xAC.jpg HTTP/1.1");
    }

    void request()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, requestLine);
        const QString escaped = escapeSpaces(path);
        QCOMPARE(escapeSpaces(escaped), escaped); // the stored, escaped path is sent unchanged later
        QCOMPARE(buildRequest(escaped, QStringLiteral("[::1]:8080")),
                 requestLine + "\r\nHost: [::1]:8080\r\nConnection: close\r\nAccept: */*\r\n\r\n");
    }

    void headerEndSplitAcrossArrivals()
    {
        // A reply arriving in three pieces, cut at every pair of places (a near miss first): the
        // blank line is found where one search of the whole reply finds it.
        const QByteArray reply("HTTP/1.1 200 OK\r\nX: \r\n\ra\r\n\r\n\r\n\r\nab");
        for (qsizetype a = 1; a < reply.size(); ++a) {
            for (qsizetype b = a; b < reply.size(); ++b) {
                HeaderEndScanner scanner;
                qsizetype found = -1;
                for (const qsizetype at : {a, b, reply.size()})
                    found = found < 0 ? scanner.scan(QByteArrayView(reply).first(at)) : found;
                QCOMPARE(found, reply.indexOf("\r\n\r\n"));
            }
        }
    }

    void contentLength_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("progressLength"); // what drives the progress bar
        QTest::addColumn<qint64>("declared"); // what the body is held to; -1: nothing
        QTest::newRow("plain") << QByteArray("Server: x\r\nContent-Length: 800\r\nX: y") << 800
                               << qint64(800);
        QTest::newRow("no space after colon") << QByteArray("Content-Length:800") << 0 << qint64(800);
        QTest::newRow("prefixed name wins the bar")
            << QByteArray("X-Content-Length-Orig: 5\r\nContent-Length: 800") << 5 << qint64(800);
        QTest::newRow("two that disagree")
            << QByteArray("Content-Length: 800\r\nContent-Length: 900") << 800 << qint64(-1);
        QTest::newRow("chunked") << QByteArray("Content-Length: 800\r\nTransfer-Encoding: chunked") << 800
                                 << qint64(-1);
    }

    void contentLength()
    {
        QFETCH(QByteArray, lines);
        const QByteArray block = "HTTP/1.1 200 OK\r\n" + lines;
        QTEST(int(contentLengthOf(block)), "progressLength");
        QTEST(declaredBodyLength(block).value_or(-1), "declared");
    }

    void loadableBody_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("loaded"); // null: cannot be loaded
        const QByteArray j = jpeg();
        const QByteArray length = "Content-Length: " + QByteArray::number(j.size());
        QTest::newRow("whole") << length << j << j;
        QTest::newRow("cut short of its length")
            << QByteArray("Content-Length: 10") << QByteArray("GIF89a...") << QByteArray();
        QTest::newRow("jpeg without its end, no length") << QByteArray() << j.chopped(2) << QByteArray();
        QTest::newRow("jpeg end, then padding")
            << QByteArray() << j + QByteArray("\r\n\0", 3) << j + QByteArray("\r\n\0", 3);
        QTest::newRow("chunked") << QByteArray("Transfer-Encoding: chunked")
                                 << QByteArray::number(j.size(), 16) + "\r\n" + j + "\r\n0\r\n\r\n"
                                 << j;
        QTest::newRow("chunked, cut")
            << QByteArray("Transfer-Encoding: chunked")
            << QByteArray::number(j.size(), 16) + "\r\n" + j.first(4) << QByteArray();
    }

    void loadableBody()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, loaded);
        const std::optional<QByteArray> got = ::loadableBody("HTTP/1.1 200 OK\r\n" + lines, body);
        QCOMPARE(got.has_value(), !loaded.isNull());
        QCOMPARE(got.value_or(QByteArray()), loaded);
    }

    void progress_data()
    {
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expected"); // -1: the bar keeps its value
        QTest::newRow("more than announced") << 801 << 800 << -1;
        QTest::newRow("32-bit extremes") << 2147483647 << 2147483647 << 100;
    }

    void progress()
    {
        QFETCH(int, received);
        QFETCH(int, length);
        QTEST(progressValue(received, length).value_or(-1), "expected");
    }

    void headerKinds_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("chunked");
        QTest::newRow("capital type") << QByteArray("Content-Type: IMAGE/JPEG") << true << false;
        QTest::newRow("chunked, any case")
            << QByteArray("transfer-ENCODING :CHUNKED \r\nContent-Type: image/png") << true << true;
        QTest::newRow("chunked not last") << QByteArray("Transfer-Encoding: chunked, gzip") << false << false;
        QTest::newRow("other name, image without slash")
            << QByteArray("X-Transfer-Encoding: chunked\r\nContent-Type: image") << false << false;
    }

    void headerKinds()
    {
        QFETCH(QByteArray, lines);
        const QByteArray block = "HTTP/1.1 200 OK\r\n" + lines;
        QTEST(isPictureHeader(block), "picture");
        QTEST(isChunkedHeader(block), "chunked");
    }

    void dechunk_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<DechunkResult::Status>("status");
        QTest::addColumn<QByteArray>("body"); // compared when Ok
        using S = DechunkResult::Status;
        QTest::newRow("hex, extension, space") << QByteArray("A;n=v\r\n0123456789\r\n1 \r\n!\r\n0\r\n\r\n")
                                               << S::Ok << QByteArray("0123456789!");
        QTest::newRow("CR LF inside data")
            << QByteArray("4\r\n\r\n\r\n\r\n0\r\n\r\n") << S::Ok << QByteArray("\r\n\r\n");
        QTest::newRow("trailers, bytes after")
            << QByteArray("2\r\nab\r\n0\r\nX-T: 1\r\n\r\njunk") << S::Ok << QByteArray("ab");
        QTest::newRow("no final blank line")
            << QByteArray("2\r\nab\r\n0\r\nX-T: 1\r\n") << S::Incomplete << QByteArray();
        QTest::newRow("huge size not allocated")
            << QByteArray("7FFFFFFF\r\nab") << S::Incomplete << QByteArray();
        QTest::newRow("not hex") << QByteArray("zz\r\nab\r\n0\r\n\r\n") << S::Bad << QByteArray();
        QTest::newRow("data not followed by CR LF")
            << QByteArray("4\r\nWikiXX0\r\n\r\n") << S::Bad << QByteArray();
    }

    void dechunk()
    {
        QFETCH(QByteArray, input);
        QFETCH(DechunkResult::Status, status);
        const DechunkResult r = ::dechunk(input);
        QCOMPARE(r.status, status);
        if (status == DechunkResult::Status::Ok)
            QTEST(r.body, "body");
    }

    void refreshTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seconds"); // taken at a fetch start; the previous value is 7
        QTest::addColumn<QString>("countdown"); // 5 seconds into the period
        QTest::newRow("half to even down") << "30.5" << 30 << "25.5";
        QTest::newRow("32-bit minimum") << "-2147483648" << int(-2147483648LL) << "-2147483653";
        QTest::newRow("above range") << "2147483648" << 7 << "2147483643";
        QTest::newRow("plain, no exponent") << "1e20" << 7 << "100000000000000000000";
        QTest::newRow("words: the period in force") << "abc" << 7 << "2";
    }

    void refreshTexts()
    {
        QFETCH(QString, text);
        QTEST(int(refreshSecondsFromText(text, 7)), "seconds");
        QTEST(nextRefreshText(text, 5, 7), "countdown");
    }
};

QTEST_GUILESS_MAIN(TestSlotProtocol)
#include "tst_slotprotocol.moc"
