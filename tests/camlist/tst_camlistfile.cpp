#include "camlist/camlistfile.h"
#include "camlist/camlistitem.h"
#include "common/programfolder.h"
#include "support/filesizelimit.h"
#include "support/offscreenmain.h"

#include <QListWidget>

#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kTwoCams("\r\n[name]Cam 2\r\nhttp://127.0.0.1:9/2.jpg\r\n20\r\n\r\n"
                          "[name]Cam\r\nhttp://127.0.0.1:9/1.jpg\r\n10\r\n\r\n");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Null bytes write nothing.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!bytes.isNull())
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

QByteArray camBlock(const QByteArray &name, const QByteArray &address, const QByteArray &refresh)
{
    return "[name]" + name + "\r\n" + address + "\r\n" + refresh + "\r\n\r\n";
}

QStringList filled(QListWidget &list, QWidget &window)
{
    list.setSortingEnabled(true);
    FillCamList(&list, &window);
    QStringList shown;
    for (int row = 0; row < list.count(); ++row)
        shown << list.item(row)->text();
    return shown;
}

qint64 peakResident()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

bool write(const QString &operation, const CameraEntry &oldEntry, const CameraEntry &newEntry)
{
    if (operation == "append"_L1)
        return AppendCamEntry(newEntry);
    return operation == "replace"_L1 ? replaceCamEntry(oldEntry, newEntry) : RemoveCamEntry(oldEntry);
}

// The permission bits of a file; -1 when it is missing.
int modeOf(const QString &path)
{
    struct stat status
    { };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

// The list in a temporary program folder "user"; the program was installed in its sibling "bin".
class TestCamListFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_umask = ::umask(022); }
    void cleanupTestCase() { ::umask(m_umask); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_dir->path()).mkpath("user") && QDir(m_dir->path()).mkpath("bin"));
        SetProgramFolder(m_dir->filePath("user"));
        setInstalledFolder(m_dir->filePath("bin"));
    }

    void fill();
    void brokenFiles_data();
    void brokenFiles();
    void writes();
    void passwordsOnlyForTheOwner_data();
    void passwordsOnlyForTheOwner();
    void folderInPlaceOfTheList();
    void failedWriteLeavesFileWhole();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    mode_t m_umask = 0;
};

void TestCamListFile::fill()
{
    // A missing list is created; the installed one is copied, never moved.
    QWidget window;
    QListWidget empty(&window);
    QCOMPARE(filled(empty, window), QStringList());
    QCOMPARE(readFile(camListPath()), "\r\n"_ba);
    QVERIFY(QFile::remove(camListPath()));
    writeFile(m_dir->filePath("bin/00camlist.txt"), kTwoCams);
    QListWidget List1(&window);
    List1.addItem(new CamListItem("kept"));
    QCOMPARE(filled(List1, window), (QStringList{"Cam", "Cam 2", "kept"}));
    QCOMPARE(readFile(camListPath()), kTwoCams);
    QCOMPARE(readFile(m_dir->filePath("bin/00camlist.txt")), kTwoCams);
    QVERIFY(window.updatesEnabled()); // drawing resumes before the fill returns
    RefillCamList(&List1); // the dialogs' refill starts from an empty list
    QCOMPARE(List1.count(), 2);
}

// A hand-edited list: what is shown, the entry the selected item opens, the file after removing it.
void TestCamListFile::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QByteArray>("address"); // null: not found
    QTest::addColumn<QByteArray>("refresh");
    QTest::addColumn<QByteArray>("after");

    const auto row = [](const char *tag, const QByteArray &bytes, const QStringList &shown,
                        const QString &selected, const QByteArray &address, const QByteArray &refresh,
                        const QByteArray &after) {
        QTest::newRow(tag) << bytes << shown << selected << address << refresh << after;
    };
    const QByteArray cam = camBlock("Cam", "h/c", "1"), two = camBlock("Two", "h/2", "2");
    row("empty", ""_ba, {}, u"Cam"_s, {}, {}, ""_ba);
    row("only line breaks", "\r\n\r\r\n\n\r\n"_ba, {}, {}, {}, {}, "\r\n\r\r\n\n\r\n"_ba);
    row("lone CR line ends", "[name]Two\rh/2\r2\r\r[name]Cam\rh/c\r1\r\r"_ba, {"Cam", "Two"}, u"Two"_s, "h/2",
        "2", "\r\r\r[name]Cam\rh/c\r1\r\r\r\n"_ba);
    const QByteArray lf = "[name]Two\nh/2\n2\n\n[name]Cam\nh/c\n1\n"_ba; // one line, one name
    row("lone LF line ends", lf, {u"Two\nh/2\n2\n\nCam\nh/c\n1\n"_s}, u"Two\nh/2\n2\n\nCam\nh/c\n1\n"_s, {},
        {}, lf);
    row("marker at the end", cam + "[name]End", {"Cam", "End"}, u"End"_s, ""_ba, {}, cam + "\r\n\r\n");
    row("block cut short", "[name]Cut\r\nh/x\r\n" + cam, {"Cam", "Cut"}, u"Cut"_s, "h/x", {},
        "\r\n" + cam + "\r\n");
    // Shown cut; the item keeps the name whole for the lookup.
    const QByteArray longName(3 << 20, 'n'), longAddress = "h/" + QByteArray(3 << 20, 'a');
    const QString longShown = QString(CamListItem::kShownNameLength, u'n') + u'\u2026';
    row("very long lines", cam + camBlock(longName, longAddress, "9"), {"Cam", longShown}, longShown,
        longAddress, "9", cam + "\r\n\r\n\r\n\r\n");
    row("NUL bytes", camBlock("Ca\0m"_ba, "h/\0"_ba, "1\0"_ba) + "[na\0me]Ca\r\n"_ba + two,
        {u"Ca\0m"_s, "Two"}, u"Ca\0m"_s, "h/\0"_ba, "1\0"_ba, "\r\n\r\n\r\n[na\0me]Ca\r\n"_ba + two + "\r\n");
    row("8-bit bytes", camBlock("Caf\xe9", "h/\xff", "\x80") + cam, {u"Caf\ufffd"_s, "Cam"}, u"Caf\ufffd"_s,
        "h/\xff", "\x80", "\r\n\r\n\r\n" + cam + "\r\n");
    row("byte-order mark", "\xef\xbb\xbf" + cam + two, {"Cam", "Two"}, u"Cam"_s, "h/c", "1",
        "\xef\xbb\xbf\r\n\r\n\r\n" + two + "\r\n");
    QByteArray many = "\r\n";
    QStringList manyShown;
    for (int n = 0; n < 10000; ++n) {
        const QByteArray name = "Cam " + QByteArray::number(n).rightJustified(5, '0');
        many += camBlock(name, "h/" + name, QByteArray::number(n));
        manyShown << QString::fromLatin1(name);
    }
    const QByteArray first = camBlock("Cam 00000", "h/Cam 00000", "0");
    row("ten thousand entries", many, manyShown, u"Cam 00000"_s, "h/Cam 00000", "0",
        QByteArray(many).replace(first, "\r\n\r\n\r\n") + "\r\n");
    row("duplicates: the first goes", cam + two + cam, {"Cam", "Cam", "Two"}, u"Cam"_s, "h/c", "1",
        "\r\n\r\n\r\n" + two + cam + "\r\n");
}

void TestCamListFile::brokenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, selected);
    QFETCH(QByteArray, address);
    writeFile(camListPath(), bytes);
    const qint64 peakBefore = peakResident();
    QWidget window;
    QListWidget List1(&window);
    QTEST(filled(List1, window), "shown");

    List1.setCurrentItem(List1.findItems(selected, Qt::MatchExactly).value(0));
    CameraEntry holder;
    QCOMPARE(FindCamEntry(CamListItem::selectedName(&List1), holder), !address.isNull());
    QCOMPARE(holder.address, address.isNull() ? QByteArray() : address);
    QTEST(holder.refresh, "refresh");
    QVERIFY(RemoveCamEntry(holder));
    QTEST(readFile(camListPath()), "after");
    // Reading, looking up and rewriting take a few times the file's size at most.
    QCOMPARE_LE(peakResident() - peakBefore, 16 * bytes.size() + (32 << 20));
}

void TestCamListFile::writes()
{
    QCOMPARE(write("append", {}, {"New", "y", "2"}), true); // creates the file
    QCOMPARE(readFile(camListPath()), "[name]New\r\ny\r\n2\r\n\r\n"_ba);
    const QByteArray unbroken("[name]A\r\nx\r\n10");
    writeFile(camListPath(), unbroken);
    QVERIFY(write("replace", {"cam", "x", "1"}, {"New", "y", "2"})); // no old block: appended
    QCOMPARE(readFile(camListPath()), unbroken + "\r\n[name]New\r\ny\r\n2\r\n\r\n");
    writeFile(camListPath(), kTwoCams);
    QVERIFY(!write("replace", {"Cam", "x", "1"}, {"Ne\rw", "y", "2"}));
    QCOMPARE(readFile(camListPath()), kTwoCams);
}

// With the usual umask 022: a list that holds a password is readable by its owner alone; any
// other list keeps the permissions it had.
void TestCamListFile::passwordsOnlyForTheOwner_data()
{
    QTest::addColumn<QString>("operation"); // append, replace, remove, or fill (taken over from "bin")
    QTest::addColumn<QByteArray>("before"); // null: no list
    QTest::addColumn<int>("mode"); // of the list before
    QTest::addColumn<QByteArray>("oldAddress"); // of "Cam", replaced or removed
    QTest::addColumn<QByteArray>("newAddress"); // of "New", appended or the edit's
    QTest::addColumn<int>("after");
    const QByteArray plain = "http://127.0.0.1:9/p.jpg", password = "http://ann:s3cret@127.0.0.1:9/p.jpg";
    const QByteArray cam = camBlock("Cam", plain, "10"), camWithPassword = camBlock("Cam", password, "10");
    const QByteArray otherWithPassword = camBlock("Other", "ann:x@127.0.0.1:9/o.jpg", "10");
    const auto row = [](const char *tag, const char *operation, const QByteArray &before, int mode,
                        const QByteArray &oldAddress, const QByteArray &newAddress, int after) {
        QTest::newRow(tag) << QString::fromLatin1(operation) << before << mode << oldAddress << newAddress
                           << after;
    };
    row("appended to a new list", "append", {}, 0, {}, password, 0600);
    row("appended to a list readable by all", "append", cam, 0644, {}, password, 0600);
    row("a list that already held one, made earlier", "append", otherWithPassword, 0644, {}, plain, 0600);
    row("address without a path", "append", cam, 0644, {}, "https://ann:s3cret@cam.test", 0600);
    row("edited in", "replace", cam, 0644, plain, password, 0600);
    row("another removed, one left", "remove", cam + otherWithPassword, 0644, plain, {}, 0600);
    row("taken over", "fill", camWithPassword, 0644, {}, {}, 0600);
    row("new list without one", "append", {}, 0, {}, plain, 0644);
    row("@ in the path is no password", "append", cam, 0640, {}, "http://127.0.0.1:9/a@b.jpg", 0640);
    row("edit without one keeps the mode", "replace", cam, 0664, plain, plain + "?x", 0664);
    row("the last one removed keeps the mode", "remove", camWithPassword, 0600, password, {}, 0600);
    row("taken over without one", "fill", cam, 0644, {}, {}, 0644);
}

void TestCamListFile::passwordsOnlyForTheOwner()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, before);
    QFETCH(int, mode);
    QFETCH(QByteArray, oldAddress);
    QFETCH(QByteArray, newAddress);
    if (operation == "fill"_L1) {
        const QString installed = m_dir->filePath("bin/00camlist.txt");
        writeFile(installed, before);
        QVERIFY(::chmod(QFile::encodeName(installed).constData(), mode_t(mode)) == 0);
        FillCamList(nullptr, nullptr);
    } else {
        writeFile(camListPath(), before);
        if (!before.isNull())
            QVERIFY(::chmod(QFile::encodeName(camListPath()).constData(), mode_t(mode)) == 0);
        QVERIFY(write(operation, {"Cam", oldAddress, "10"}, {"New", newAddress, "20"}));
    }
    QTEST(modeOf(camListPath()), "after");
}

// A folder in the list's place cannot be read: nobody knows whether an entry is there.
void TestCamListFile::folderInPlaceOfTheList()
{
    QVERIFY(QDir().mkpath(camListPath() + "/inner"));
    QWidget window;
    QListWidget List1(&window);
    QCOMPARE(filled(List1, window), QStringList());
    CameraEntry holder;
    QVERIFY(!FindCamEntry("Cam", holder));
    for (const char *operation : {"append", "replace", "remove"})
        QVERIFY2(!write(QLatin1String(operation), {"Cam", "x", "1"}, {"Cam", "y", "2"}), operation);
    QVERIFY(QFileInfo(camListPath()).isDir());
}

// The write stops part way, as on a full disk: the file stays whole, no temporary is left.
void TestCamListFile::failedWriteLeavesFileWhole()
{
    const CameraEntry cam{"Cam", "http://127.0.0.1:9/1.jpg", "10"};
    const CameraEntry edited{"Cam", "http://127.0.0.1:9/edited.jpg", "11"};
    for (const QString &operation : {u"remove"_s, u"replace"_s, u"append"_s}) {
        writeFile(camListPath(), kTwoCams);
        QVERIFY(write(operation, cam, edited));
        const QByteArray wanted = readFile(camListPath());
        writeFile(camListPath(), kTwoCams);
        bool written = true;
        QVERIFY(
            WithFileSizeLimit(rlim_t(wanted.size()) - 7, [&] { written = write(operation, cam, edited); }));
        QVERIFY2(!written, qPrintable(operation));
        QCOMPARE(readFile(camListPath()), kTwoCams);
        QCOMPARE(QDir(ProgramFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"00camlist.txt"});
    }
}

VANTORA_WIDGET_TEST_MAIN(TestCamListFile)
#include "tst_camlistfile.moc"
