#include "pictureinfo/picturemetadata.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <ctime>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

// The metadata written into a saved picture and read back from it.
class TestPictureMetadata : public QObject
{
    Q_OBJECT

    static QByteArray jpeg(int width = 64, int height = 48)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.write(image);
        return bytes;
    }

    static PictureInfo info(const QString &address = "http://127.0.0.1/cam.jpg")
    {
        return {"Garden", address, QDateTime(QDate(2026, 12, 7), QTime(12, 0, 1), Qt::OffsetFromUTC, 3600)};
    }

    static QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("cameraName");
        QTest::addColumn<QDateTime>("received");

        const QDate date(2026, 12, 7);
        const QTime time(23, 59, 58);
        QTest::newRow("plus one hour") << "Garden" << QDateTime(date, time, Qt::OffsetFromUTC, 3600);
        QTest::newRow("UTC") << "Front Door" << QDateTime(date, time, Qt::UTC);
        QTest::newRow("half hours west")
            << "Hafen/Nord: 2" << QDateTime(date, time, Qt::OffsetFromUTC, -(3 * 3600 + 1800));
        QTest::newRow("quarter hours east")
            << "Kathmandu" << QDateTime(date, time, Qt::OffsetFromUTC, 5 * 3600 + 45 * 60);
        QTest::newRow("farthest east") << "Kiritimati" << QDateTime(date, time, Qt::OffsetFromUTC, 14 * 3600);
        QTest::newRow("not ASCII") << u"Küche 東京 ✓"_s << QDateTime(date, time, Qt::OffsetFromUTC, 9 * 3600);
        QTest::newRow("blank at the ends") << " Cam " << QDateTime(date, time, Qt::UTC);
    }

    // Read back from the bytes and from a file: the same camera, address and moment with its
    // own offset; the picture itself decodes as before.
    void roundTrip()
    {
        QFETCH(QString, cameraName);
        QFETCH(QDateTime, received);
        const QByteArray original = jpeg();
        const QByteArray tagged =
            withPictureInfo(original, {cameraName, "http://127.0.0.1:8080/a/cam.jpg?size=4", received});
        QVERIFY(tagged != original);

        QTemporaryDir dir;
        const QString path = writeFile(dir, "Cam.jpg", tagged);
        QVERIFY(!path.isEmpty());
        for (const std::optional<PictureInfo> &read : {readPictureInfo(tagged), readPictureInfo(path)}) {
            QVERIFY(read.has_value());
            QCOMPARE(read->cameraName, cameraName);
            QCOMPARE(read->address, QString("http://127.0.0.1:8080/a/cam.jpg?size=4"));
            QCOMPARE(read->received, received);
            QCOMPARE(read->received.offsetFromUtc(), received.offsetFromUtc());
            QCOMPARE(read->received.time(), received.time()); // the time as it was there
        }
        QCOMPARE(QImage::fromData(tagged), QImage::fromData(original));
    }

    // A moment in local time is written as this machine's local time with its offset of that
    // day, summer or winter.
    void localTimeCarriesItsOffset_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("offset");
        QTest::newRow("winter") << QDate(2026, 1, 15) << 3600;
        QTest::newRow("summer") << QDate(2026, 7, 15) << 7200;
    }

    void localTimeCarriesItsOffset()
    {
        QFETCH(QDate, date);
        QFETCH(int, offset);
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        const QDateTime local(date, QTime(12, 0, 1), Qt::LocalTime);
        const qint64 moment = local.toSecsSinceEpoch();
        const std::optional<PictureInfo> read = readPictureInfo(withPictureInfo(jpeg(), {"Cam", "", local}));
        zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
        tzset();
        QVERIFY(read.has_value());
        QCOMPARE(read->received.offsetFromUtc(), offset);
        QCOMPARE(read->received.time(), QTime(12, 0, 1));
        QCOMPARE(read->received.toSecsSinceEpoch(), moment);
    }

    void credentialsNeverWritten_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("written");

        QTest::newRow("user and password") << "http://viewer:s3cretpw@127.0.0.1:8080/cam.jpg"
                                           << "http://127.0.0.1:8080/cam.jpg";
        QTest::newRow("password with @ and :") << "https://viewer:s3c@r:etpw@127.0.0.1/cam.jpg?s3c"
                                               << "https://127.0.0.1/cam.jpg?s3c";
        QTest::newRow("password alone") << "http://:s3cretpw@127.0.0.1/"
                                        << "http://127.0.0.1/";
        QTest::newRow("user alone") << "http://s3cretpw@127.0.0.1"
                                    << "http://127.0.0.1";
        QTest::newRow("no scheme") << "viewer:s3cretpw@127.0.0.1/cam.jpg"
                                   << "127.0.0.1/cam.jpg";
        QTest::newRow("@ after the host stays") << "http://127.0.0.1/a@b.jpg"
                                                << "http://127.0.0.1/a@b.jpg";
    }

    void credentialsNeverWritten()
    {
        QFETCH(QString, address);
        QFETCH(QString, written);
        const QByteArray tagged = withPictureInfo(jpeg(), info(address));
        const std::optional<PictureInfo> read = readPictureInfo(tagged);
        QVERIFY(read.has_value());
        QCOMPARE(read->address, written);
        QVERIFY(!tagged.contains("s3cretpw"));
        QVERIFY(!tagged.contains("viewer"));
    }

    // Whatever the input, it comes back unchanged rather than lost, and nothing is read from it.
    void noJpegOrDamaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QByteArray whole = jpeg();

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("\xFF");
        QTest::newRow("start of image only") << QByteArray("\xFF\xD8");
        QTest::newRow("PNG") << png;
        QTest::newRow("text") << QByteArray("<html>not found</html>");
        QTest::newRow("cut in its first segment") << whole.left(12);
        QTest::newRow("segment longer than the file") << QByteArray("\xFF\xD8\xFF\xE1\xFF\xF0"
                                                                    "Exif\0\0II*\0",
                                                                    16);
        QTest::newRow("Exif block of garbage") << QByteArray("\xFF\xD8\xFF\xE1\x00\x20"
                                                             "Exif\0\0MM\0*\xFF\xFF\xFF\xF0",
                                                             20) +
                QByteArray(14, '\xEE') + whole.mid(2);
    }

    void noJpegOrDamaged()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(readPictureInfo(bytes).has_value(), false);
        QTemporaryDir dir;
        QCOMPARE(readPictureInfo(writeFile(dir, "x.jpg", bytes)).has_value(), false);
        const QByteArray tagged = withPictureInfo(bytes, info());
        if (tagged != bytes) // only a JPEG the library could read and write again may change
            QVERIFY(QImage::fromData(tagged).size() == QSize(64, 48));
    }

    void noJpegUnchanged()
    {
        QCOMPARE(withPictureInfo(QByteArray("<html>not found</html>"), info()),
                 QByteArray("<html>not found</html>"));
        QCOMPARE(withPictureInfo(QByteArray(), info()), QByteArray());
        const QByteArray cut = jpeg().left(12);
        QCOMPARE(withPictureInfo(cut, info()), cut);
        // Nothing that cannot be read back is written.
        const QByteArray picture = jpeg();
        QCOMPARE(withPictureInfo(picture, {"Cam", "", QDateTime()}), picture);
    }

    void missingFiles()
    {
        QTemporaryDir dir;
        QCOMPARE(readPictureInfo(dir.filePath("none.jpg")).has_value(), false);
        QCOMPARE(readPictureInfo(dir.path()).has_value(), false);
        QCOMPARE(readPictureInfo(QString()).has_value(), false);
    }

    // Pictures not saved by this program: a file cut short inside its metadata, and a JPEG with
    // a description and a time but without the program's mark (another program's).
    void notOurs()
    {
        const QByteArray tagged = withPictureInfo(jpeg(), info());
        QVERIFY(readPictureInfo(tagged).has_value());
        const qsizetype exifEnd = tagged.indexOf("Garden") + 6;
        QCOMPARE(readPictureInfo(tagged.left(exifEnd)).has_value(), false);
        QByteArray foreign = tagged;
        const qsizetype mark = foreign.indexOf("Vantora");
        QVERIFY(mark > 0);
        foreign[mark + 6] = 'b';
        QCOMPARE(readPictureInfo(foreign).has_value(), false);
    }

    // Saving a picture again replaces what it told.
    void writtenTwice()
    {
        PictureInfo second = info();
        second.cameraName = "Yard";
        second.received = second.received.addSecs(60);
        const std::optional<PictureInfo> read =
            readPictureInfo(withPictureInfo(withPictureInfo(jpeg(), info()), second));
        QVERIFY(read.has_value());
        QCOMPARE(read->cameraName, QString("Yard"));
        QCOMPARE(read->received, second.received);
    }

    // Written and read on many threads at once, as the picture workers and the indexer do.
    void manyThreads()
    {
        const QByteArray picture = jpeg(320, 240);
        constexpr int kThreads = 8;
        std::vector<QString> names(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&names, &picture, i] {
                for (int round = 0; round < 20; ++round) {
                    PictureInfo mine = info();
                    mine.cameraName = QString("Cam%1").arg(i);
                    const std::optional<PictureInfo> read = readPictureInfo(withPictureInfo(picture, mine));
                    names[i] = read ? read->cameraName : QString();
                    if (!read)
                        return;
                }
            });
        }
        for (std::thread &t : threads)
            t.join();
        for (int i = 0; i < kThreads; ++i)
            QCOMPARE(names[i], QString("Cam%1").arg(i));
    }
};

QTEST_GUILESS_MAIN(TestPictureMetadata)
#include "tst_picturemetadata.moc"
