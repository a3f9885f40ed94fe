#include "slots/camaddress.h"
#include "slots/dechunk.h"
#include "slots/httprequest.h"
#include "slots/refreshschedule.h"
#include "slots/replybody.h"
#include "slots/replyheader.h"

#include <QtTest>

// The byte side of a fetch: the address taken apart, the request sent, the reply read.
class TestSlotProtocol : public QObject
{
    Q_OBJECT

    static QByteArray jpeg() { return QByteArray("\xFF\xD8\xFF\xE0 jpeg data \xFF\xD9"); }

private slots:
    void splitAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host"); // empty column values for a bad address
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("hostHeader");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        const auto good = [](const char *tag, const char *address, const char *host, const char *path,
                             int port, const char *hostHeader, bool secure = false, const char *userName = "",
                             const QString &password = {}) {
            QTest::newRow(tag) << QString::fromUtf8(address) << QString::fromLatin1(host)
                               << QString::fromLatin1(path) << port << QString::fromLatin1(hostHeader)
                               << secure << QString::fromLatin1(userName) << password;
        };
        good("port with a leading 0", "cam:080/p", "cam", "/p", 80, "cam:80");
        good("IPv6", "http://[::1]:8080/p.jpg", "[::1]", "/p.jpg", 8080, "[::1]:8080");
        good("https without a port: 443", "https://cam.test/p.jpg", "cam.test", "/p.jpg", 443, "cam.test",
             true);
        good("HTTPS in capitals, own port", "HTTPS://cam.test:8443/p.jpg", "cam.test", "/p.jpg", 8443,
             "cam.test:8443", true);
        good("password, percent-decoded", "http://ann:p%40ss%3Aw%C3%B6rd@cam.test/p.jpg", "cam.test",
             "/p.jpg", 80, "cam.test", false, "ann", QStringLiteral("p@ss:w\u00f6rd"));
        good("@ in the path is no password", "cam.test/a@b.jpg", "cam.test", "/a@b.jpg", 80, "cam.test");
        for (const char *address : {"HTTP://cam/p.jpg", "cam:0/p"}) // capital prefix, port 0
            QTest::newRow(address) << QString::fromLatin1(address) << QString() << QString() << 0 << QString()
                                   << false << QString() << QString();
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
        QTEST(split.address.secure, "secure");
        QTEST(split.address.userName, "userName");
        QTEST(split.address.password, "password");
    }

    void request_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("requestLine"); // sent with "Host: [::1]:8080"
        QTest::newRow("%20 not escaped again")
            << "/a%20b.jpg?x=%" << QByteArray("GET /a%20b.jpg?x=% HTTP/1.1");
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

    void contentLength_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("progressLength"); // what drives the progress bar
        QTest::addColumn<qint64>("declared"); // what the body is held to; -1: nothing
        QTest::newRow("no space after colon") << QByteArray("Content-Length:800") << 0 << qint64(800);
        QTest::newRow("prefixed name wins the bar")
            << QByteArray("X-Content-Length-Orig: 5\r\nContent-Length: 800") << 5 << qint64(800);
        QTest::newRow("lower-case name: held, no bar")
            << QByteArray("content-length: 800") << 0 << qint64(800);
        QTest::newRow("two lengths disagree: none held")
            << QByteArray("Content-Length: 800\r\nCONTENT-LENGTH: 801") << 800 << qint64(-1);
        QTest::newRow("the same length twice")
            << QByteArray("Content-Length: 800\r\nContent-length: 800") << 800 << qint64(800);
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
        QTest::newRow("jpeg without its end, no length") << QByteArray() << j.chopped(2) << QByteArray();
        QTest::newRow("jpeg end, then padding")
            << QByteArray() << j + QByteArray("\r\n\0", 3) << j + QByteArray("\r\n\0", 3);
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
        QTest::newRow("no final blank line")
            << QByteArray("2\r\nab\r\n0\r\nX-T: 1\r\n") << S::Incomplete << QByteArray();
        QTest::newRow("huge size not allocated")
            << QByteArray("7FFFFFFF\r\nab") << S::Incomplete << QByteArray();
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
