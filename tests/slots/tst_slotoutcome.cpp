#include "camserver/camserver.h"
#include "camserver/testpictures.h"
#include "common/sharedstate.h"
#include "slots/cameraslot.h"
#include "slots/slotpane.h"
#include "support/offscreenmain.h"

#include <QGraphicsEffect>
#include <QGroupBox>
#include <QLabel>
#include <QTcpServer>

#include <memory>

// What a slot tells about its last fetch, against loopback cameras.
class TestSlotOutcome : public QObject
{
    Q_OBJECT

    SharedState m_state;
    std::unique_ptr<SlotPane> m_pane;
    CamServer m_server;

    QLabel *picture(int i) const { return m_pane->slot(i)->findChild<QLabel *>(QStringLiteral("imgCam")); }
    QString note(int i) const { return picture(i)->toolTip(); }
    bool dimmed(int i) const { return picture(i)->graphicsEffect()->isEnabled(); }

    QString local(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()) + QString::fromLatin1(path);
    }

    static CamReply reply(const QByteArray &status, const QByteArray &line, const QByteArray &body)
    {
        CamReply r;
        r.bytes = CamServer::httpReply(status, {line}, body);
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        m_server.setReply("/cam.jpg",
                          reply("HTTP/1.1 200 OK", "Content-Type: image/jpeg", TestPictures::jpeg(64, 48)));
        m_server.setReply("/page.html",
                          reply("HTTP/1.1 200 OK", "Content-Type: text/html; charset=utf-8", "<p>hi</p>"));
        m_server.setReply("/pw.jpg",
                          reply("HTTP/1.1 401 Unauthorized", "WWW-Authenticate: Basic realm=\"cam\"", {}));
    }

    void init()
    {
        m_state = SharedState();
        m_pane = std::make_unique<SlotPane>(m_state);
    }

    void failuresInARow()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString refused = QStringLiteral("http://127.0.0.1:%1/p.jpg").arg(closed.serverPort());
        closed.close();
        m_state.intDetailSlot = 3;
        QSignalSpy detailNotes(m_pane.get(), &SlotPane::detailFetchFailed);
        m_pane->loadCam(3, QStringLiteral("Cam"), refused, QStringLiteral("30"));
        QTRY_VERIFY2(note(3).endsWith(u"could not connect: connection refused (failures in a row: 1)"),
                     qPrintable(note(3)));
        QCOMPARE(picture(3)->accessibleDescription(), note(3));
        QVERIFY(dimmed(3));
        QCOMPARE(detailNotes.size(), 1);
        // Named, and with the library's own words only when they say more.
        QCOMPARE(detailNotes.value(0).value(1).toString().section(QStringLiteral(" ("), 0, 0),
                 QStringLiteral("Cam: could not connect: connection refused"));

        m_pane->slot(3)->setCamera(QStringLiteral("Cam"), local("/page.html"), QStringLiteral("30"));
        m_pane->cmdRefresh_Click(3);
        QTRY_VERIFY2(note(3).endsWith(u"not a picture (text/html) (failures in a row: 2)"),
                     qPrintable(note(3)));

        m_pane->slot(3)->setCamera(QStringLiteral("Cam"), local("/cam.jpg"), QStringLiteral("30"));
        m_pane->cmdRefresh_Click(3);
        QTRY_VERIFY(!dimmed(3));
        QVERIFY(note(3).endsWith(u"picture received"));
        QCOMPARE(m_pane->slot(3)->failuresInRow(), 0);
        QCOMPARE(detailNotes.size(), 2);
        m_pane->cmdStop_Click(3);
        QCOMPARE(note(3), QString());
    }

    void noPasswordInAnyText()
    {
        m_state.intDetailSlot = 2;
        QSignalSpy detailNotes(m_pane.get(), &SlotPane::detailFetchFailed);
        const qsizetype before = m_server.requests().size();
        m_pane->loadCam(2, QStringLiteral("Front door"),
                        QStringLiteral("http://doorman:hunter2@127.0.0.1:%1/pw.jpg").arg(m_server.port()),
                        QStringLiteral("30"));
        QTRY_VERIFY(note(2).endsWith(u"password refused (failures in a row: 1)"));
        QStringList texts{detailNotes.value(0).value(1).toString()};
        for (QWidget *w : m_pane->findChildren<QWidget *>()) {
            if (w->objectName() != u"txtAddress") // the slot's store of the address, never shown
                texts << w->toolTip() << w->accessibleName() << w->accessibleDescription()
                      << w->windowTitle();
            if (auto *label = qobject_cast<QLabel *>(w))
                texts << label->text();
            if (auto *box = qobject_cast<QGroupBox *>(w))
                texts << box->title();
        }
        for (const QString &text : texts)
            QVERIFY2(!text.contains(u"doorman") && !text.contains(u"hunter2"), qPrintable(text));
        const QList<QByteArray> requests = m_server.requests().mid(before);
        QCOMPARE(requests.size(), 2); // asked, then answered with the (wrong) password
        for (const QByteArray &request : requests)
            QVERIFY(!request.contains("doorman") && !request.contains("hunter2")); // Basic sends base64 only
    }
};

VANTORA_WIDGET_TEST_MAIN(TestSlotOutcome)
#include "tst_slotoutcome.moc"
