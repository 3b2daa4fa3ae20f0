// The configuration dialog as the operator meets it: the real client on the
// demo devices, the dialog opened from the device tree's Remote
// configuration, pages chosen in its section tree, and what it says read
// from its status line. The simulator's fault switches make a device silent
// or refuse; the window manager the operator has places the windows.
#include <OperatorClient.h>

#include <RemoteSetWidget.h>
#include <TQDevice.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QScreen>
#include <QLabel>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QtTest>

#include <vector>

namespace {

const QString kSaveAll = QStringLiteral("Save all");

} // namespace

class TestRemoteDialogOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();
    QWidget* m_dialog = nullptr;

    // The dialog's widget showing `text` (its section tree, page or toolbar).
    QWidget* inDialog(const QString& text, int withinMs = 10000) const
    {
        QWidget* found = nullptr;
        op.waitUntil(
            [&] {
                for (QWidget* w : op.widgetsWithText(text))
                    if (w->window() == m_dialog)
                        found = w;
                return found != nullptr;
            },
            withinMs);
        if (!found)
            qWarning("the dialog shows no \"%s\"", qPrintable(text));
        return found;
    }
    bool clickInDialog(const QString& text) { return op.click(inDialog(text)); }
    bool shows(const QString& text) const
    {
        for (QWidget* w : op.widgetsWithText(text))
            if (w->window() == m_dialog)
                return true;
        return false;
    }
    QLabel* statusLine() const { return m_dialog->findChild<RemoteSetWidget*>()->statusLabel(); }
    QString status() const { return statusLine()->text(); }
    // The status line says `text`, all of it inside the line.
    bool statusSays(const QString& part, int withinMs = 40000) const
    {
        const bool said = op.waitUntil([&] { return status().contains(part); }, withinMs);
        if (!said)
            qWarning("the status line says \"%s\"", qPrintable(status()));
        return said;
    }
    bool statusReadable() const
    {
        // All of it inside the line, as the label lays it out.
        QLabel* line = statusLine();
        const QRect room = line->contentsRect();
        const QRect needed = line->fontMetrics().boundingRect(room, Qt::TextWordWrap, line->text());
        return needed.width() <= room.width() && needed.height() <= room.height();
    }
    // The dialog's shown page has read its device (the status line no longer
    // says it waits).
    bool settled(int withinMs = 40000) const
    {
        return op.waitUntil([&] { return !status().contains(QStringLiteral("waiting for the device")); }, withinMs);
    }
    // Opens the device's dialog from the live view's device tree (its menu's
    // Remote configuration) and runs `steps` in it; returns once the dialog
    // has ended (the steps close it).
    bool inDialogOf(const QString& device, const std::function<void()>& steps)
    {
        const bool ended = op.inConfiguration(
            device,
            [&](QWidget* dialog) {
                m_dialog = dialog;
                steps();
            },
            60000);
        m_dialog = nullptr;
        return ended;
    }
    // An edit on the main stream page: the channel's audio switched.
    bool editAudio()
    {
        auto* audio = qobject_cast<QComboBox*>(op.fieldLabelled(QStringLiteral("Audio")));
        if (!audio || !op.click(audio))
            return false;
        // The list drops down; the next entry is taken by the keys.
        const int was = audio->currentIndex();
        if (!op.waitUntil([audio] { return audio->view()->isVisible(); }, 5000))
            return false;
        op.key(was == 0 ? Qt::Key_Down : Qt::Key_Up);
        op.key(Qt::Key_Return);
        return op.waitUntil([audio, was] { return audio->currentIndex() != was; }, 5000);
    }
    bool closeDialog()
    {
        if (!m_dialog)
            return false;
        if (!settled())
            return false;
        return op.closeWindow(m_dialog);
    }

private slots:
    void initTestCase();
    void previewPagesLeaveTheDialogInPlace_data();
    void previewPagesLeaveTheDialogInPlace();
    void silentDeviceSaysWhyAndReadsAgain();
    void refusedSaveNamesTheCode();
    void toolbarOfTheInformationPages();
    void escapeWithUnsavedEditsAsks();
};

void TestRemoteDialogOperatorGl::initTestCase()
{
    QVERIFY(op.showDeviceTree());
}

void TestRemoteDialogOperatorGl::previewPagesLeaveTheDialogInPlace_data()
{
    QTest::addColumn<QString>("device");
    for (const char* name : {"Demo DVR", "Demo NVR", "Demo Hybrid", "Demo Camera", "Demo IPC", "Demo Mobile DVR"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The pages with a live picture play it inside the dialog; the dialog stays
// where it was, in front, whichever of them the operator opens.
void TestRemoteDialogOperatorGl::previewPagesLeaveTheDialogInPlace()
{
    QFETCH(QString, device);
    int pagesOpened = 0;
    QVERIFY(inDialogOf(device, [&] {
        QVERIFY(settled());
        QVERIFY(op.waitUntil([&] { return QApplication::activeWindow() == m_dialog; }, 30000));
        // The dialog's title row as the screen shows it where the dialog
        // opened; no video moves there.
        const QPoint origin = m_dialog->mapToGlobal(QPoint(0, 0));
        const QRect titleRow(origin.x() + m_dialog->width() / 5, origin.y() + 4, m_dialog->width() * 3 / 5, 6);
        auto onScreen = [&] {
            return m_dialog->screen()->grabWindow(0, titleRow.x(), titleRow.y(), titleRow.width(), titleRow.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        QImage opened;
        // Once drawn, the row reads the same twice.
        QVERIFY(op.waitUntil([&] {
            const QImage now = onScreen();
            const bool same = !opened.isNull() && now == opened;
            opened = now;
            return same;
        }, 30000));
        auto stays = [&](const QString& page) {
            // The page's picture area is made once its preview starts.
            QVERIFY2(op.waitUntil([&] {
                         for (QOpenGLWidget* surface : m_dialog->findChildren<QOpenGLWidget*>())
                             if (surface->isVisible())
                                 return true;
                         return false;
                     }, 30000),
                     qPrintable(page + QStringLiteral(" shows no picture")));
            // The dialog is still there on the screen, and the one the
            // operator works in.
            QVERIFY2(op.waitUntil([&] { return onScreen() == opened && QApplication::activeWindow() == m_dialog; },
                                  10000),
                     qPrintable(page + QStringLiteral(" moved the dialog away; screen: ")
                                + op.saveScreen(QStringLiteral("dialog-moved"))));
            ++pagesOpened;
        };
        for (const QString& page : {QStringLiteral("Image control"), QStringLiteral("Privacy zones")}) {
            if (!shows(page))
                continue;
            QVERIFY(clickInDialog(page));
            QVERIFY(settled());
            stays(page);
            if (QTest::currentTestFailed())
                return;
        }
        // Motion detection lies in the Alarm section, below the open Display.
        QVERIFY(clickInDialog(QStringLiteral("Display")));
        QVERIFY(clickInDialog(QStringLiteral("Alarm")));
        QVERIFY(clickInDialog(QStringLiteral("Motion detection")));
        QVERIFY(settled());
        stays(QStringLiteral("Motion detection"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(closeDialog());
    }));
    QVERIFY(pagesOpened >= 2);
}

// A device that stops answering: the read ends naming why, Refresh stays
// there to try again, and once the device answers the page reads again.
void TestRemoteDialogOperatorGl::silentDeviceSaysWhyAndReadsAgain()
{
    devsim::SimDevice* camera = op.device(QStringLiteral("Demo Camera"));
    QVERIFY(inDialogOf(QStringLiteral("Demo Camera"), [&] {
        QVERIFY(settled());
        QVERIFY(statusSays(QStringLiteral("succeeded"), 1000) || status().isEmpty());
        camera->faults().setSilent(true);
        QVERIFY(clickInDialog(QStringLiteral("Refresh")));
        QVERIFY(statusSays(QStringLiteral(" failed: ")));
        QVERIFY2(status().startsWith(QStringLiteral("Refresh ")), qPrintable(status()));
        const bool why = status().contains(QStringLiteral("did not answer in time"))
                         || status().contains(QStringLiteral("connection to the device was lost"));
        QVERIFY2(why, qPrintable(status()));
        QVERIFY2(statusReadable(), qPrintable(status()));
        QWidget* refresh = inDialog(QStringLiteral("Refresh"));
        QVERIFY(refresh && refresh->isEnabled());

        camera->faults().setSilent(false);
        // The device answers again (the client may first log in anew).
        QVERIFY(op.waitUntil(
            [&] {
                if (!refresh->isEnabled() || !settled(0))
                    return false;
                if (status().startsWith(QStringLiteral("Refresh ")) && status().endsWith(QStringLiteral(" succeeded.")))
                    return true;
                op.click(refresh);
                return false;
            },
            90000));
        QVERIFY(closeDialog());
    }));
    camera->faults().setSilent(false);
}

// A save the device refuses says so, with the device's code.
void TestRemoteDialogOperatorGl::refusedSaveNamesTheCode()
{
    devsim::SimDevice* dvr = op.device(QStringLiteral("Demo DVR"));
    QVERIFY(inDialogOf(QStringLiteral("Demo DVR"), [&] {
        QVERIFY(settled());
        QVERIFY(clickInDialog(QStringLiteral("Record")));
        QVERIFY(clickInDialog(QStringLiteral("Main stream")));
        QVERIFY(settled());
        dvr->faults().setRefusal(216, 5);
        QVERIFY(editAudio());
        QWidget* save = inDialog(QStringLiteral("Save"));
        QVERIFY(op.waitUntil([save] { return save->isEnabled(); }, 5000));
        QVERIFY(op.click(save));
        QVERIFY(statusSays(QStringLiteral("Save failed: the device refused it (code 5).")));
        QVERIFY2(statusReadable(), qPrintable(status()));
        dvr->faults().setRefusal(216, 0);
        QVERIFY(save->isEnabled());
        QVERIFY(op.click(save));
        QVERIFY(statusSays(QStringLiteral("Save succeeded.")));
        QVERIFY(closeDialog());
    }));
    dvr->faults().setRefusal(216, 0);
}

// The pages that only show what the device reports keep Refresh and Save
// all; the information page has no Save, the firmware page none of the three.
void TestRemoteDialogOperatorGl::toolbarOfTheInformationPages()
{
    QVERIFY(inDialogOf(QStringLiteral("Demo Camera"), [&] {
        QVERIFY(settled());
        QVERIFY(shows(QStringLiteral("Save")) && shows(kSaveAll) && shows(QStringLiteral("Refresh")));
        QVERIFY(clickInDialog(QStringLiteral("Display")));
        QVERIFY(clickInDialog(QStringLiteral("System")));
        QVERIFY(clickInDialog(QStringLiteral("Information")));
        QVERIFY(settled());
        QVERIFY(!shows(QStringLiteral("Save")));
        QVERIFY(shows(kSaveAll) && shows(QStringLiteral("Refresh")));
        QVERIFY(clickInDialog(QStringLiteral("System")));
        QVERIFY(clickInDialog(QStringLiteral("Advanced")));
        QVERIFY(clickInDialog(QStringLiteral("Firmware upgrade")));
        QVERIFY(settled());
        QVERIFY(!shows(QStringLiteral("Save")) && !shows(kSaveAll) && !shows(QStringLiteral("Refresh")));
        QVERIFY(closeDialog());
    }));
}

// Escape closes the dialog as its close button does, but asks first when
// an edit is not saved; Cancel keeps the dialog and the edit.
void TestRemoteDialogOperatorGl::escapeWithUnsavedEditsAsks()
{
    // No edit: Escape closes at once.
    QVERIFY(inDialogOf(QStringLiteral("Demo Camera"), [&] {
        QVERIFY(settled());
        QVERIFY(op.key(Qt::Key_Escape));
        QVERIFY(op.waitUntil([&] { return !m_dialog->isVisible(); }, 5000));
    }));
    QVERIFY(inDialogOf(QStringLiteral("Demo DVR"), [&] {
        QVERIFY(settled());
        QVERIFY(clickInDialog(QStringLiteral("Record")));
        QVERIFY(clickInDialog(QStringLiteral("Main stream")));
        QVERIFY(settled());
        QVERIFY(editAudio());
        QWidget* save = inDialog(QStringLiteral("Save"));
        QVERIFY(op.waitUntil([save] { return save->isEnabled(); }, 5000));

        QString asked;
        op.inNextModal([&] { QVERIFY(op.answerQuestion(QStringLiteral("Cancel"), &asked)); });
        QVERIFY(op.key(Qt::Key_Escape));
        QCOMPARE(asked, QStringLiteral("Close the configuration without saving your changes?"));
        QVERIFY(m_dialog->isVisible());
        QVERIFY(save->isEnabled());

        op.inNextModal([&] { QVERIFY(op.answerQuestion(QStringLiteral("Yes"))); });
        QVERIFY(op.key(Qt::Key_Escape));
        QVERIFY(op.waitUntil([&] { return !m_dialog->isVisible(); }, 5000));
    }));
}

// The dialog's place is checked under the window manager, which is what
// moved it, one device a run (TQ_OPERATOR_PART names it; the NVR when
// unset): under openbox a dialog opened again in the same client is now and
// then drawn elsewhere than the client reads its place. The other checks
// click into the dialog a second and third time: they run on a bare X
// server (TQ_OPERATOR_PART=bare), as the other configuration operator tests
// do. ctest has an entry for each.
int main(int argc, char** argv)
{
    const QString part = qEnvironmentVariable("TQ_OPERATOR_PART");
    const bool bare = part == QLatin1String("bare");
    tqtest::OperatorSetup setup;
    setup.windowManager = !bare;
    std::vector<char*> args(argv, argv + argc);
    static char silent[] = "silentDeviceSaysWhyAndReadsAgain";
    static char refused[] = "refusedSaveNamesTheCode";
    static char toolbar[] = "toolbarOfTheInformationPages";
    static char escape[] = "escapeWithUnsavedEditsAsks";
    static QByteArray placement;
    if (argc == 1) {
        if (bare) {
            args.insert(args.end(), {silent, refused, toolbar, escape});
        } else {
            placement = QByteArrayLiteral("previewPagesLeaveTheDialogInPlace:")
                        + (part.isEmpty() ? QStringLiteral("Demo NVR") : part).toUtf8();
            args.push_back(placement.data());
        }
    }
    const int count = int(args.size());
    args.push_back(nullptr); // argv ends with a null, as the client's start reads it
    return tqtest::runOperatorTest<TestRemoteDialogOperatorGl>(count, args.data(), setup);
}
#include "tst_remote_dialog_operator_gl.moc"
