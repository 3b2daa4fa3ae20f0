// The factory defaults page as the operator meets it in the real client on
// the demo recorder: the configuration dialog opened from the live view's
// device menu, categories ticked, other pages visited, Save All and the
// page's own Save pressed; what the device received is read from the
// simulator's parameter writes, what the client said from its status line.
#include <OperatorClient.h>

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

constexpr int kAnswerMs = 30000;
constexpr uint16_t kDefaults = 521;
constexpr uint16_t kEvents = 517;

// The parameter writes of that type the device received, oldest first.
std::vector<devsim::ParamStore::Write> writesOf(devsim::SimDevice* device, uint16_t type)
{
    std::vector<devsim::ParamStore::Write> found;
    for (const devsim::ParamStore::Write& w : device->params().writes())
        if (w.paramType == type)
            found.push_back(w);
    return found;
}

// The eight category bytes of a factory defaults write.
QByteArray categoryBytes(const devsim::ParamStore::Write& w)
{
    return w.block.size() >= 12 ? QByteArray(reinterpret_cast<const char*>(w.block.data()) + 4, 8) : QByteArray();
}

} // namespace

class TestRemoteDefaultsOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

private slots:
    void initTestCase();
    void leftoverTickIsNotRestoredBySaveAll();
    void ownSaveAsksAndReportsTheRestore();

private:
    // The visible check box showing `text` (a section of the dialog's tree
    // may show the same word), once it takes input.
    QCheckBox* checkBox(const QString& text);
    QPushButton* button(const QString& text);
    // Clicks a check box on its square, where the operator ticks it.
    bool tick(QCheckBox* box);
    // Opens a page of the dialog by its button, its section's header first
    // when the button is not in sight.
    bool openPage(const QString& section, const QString& page);
    bool statusSays(const QString& text);

    devsim::SimDevice* m_nvr = nullptr;
};

void TestRemoteDefaultsOperatorGl::initTestCase()
{
    QVERIFY(op.dismissFirmwareOffer());
    m_nvr = op.device(QStringLiteral("Demo NVR"));
    QVERIFY(m_nvr);
    QVERIFY(op.openPage(QStringLiteral("Live View")));
    QVERIFY(op.expandItem(QStringLiteral("Demo")));
}

QCheckBox* TestRemoteDefaultsOperatorGl::checkBox(const QString& text)
{
    QCheckBox* found = nullptr;
    op.waitUntil(
        [&] {
            for (QWidget* w : op.widgetsWithText(text))
                if (auto* box = qobject_cast<QCheckBox*>(w); box && box->isEnabled())
                    found = box;
            return found != nullptr;
        },
        kAnswerMs);
    return found;
}

bool TestRemoteDefaultsOperatorGl::tick(QCheckBox* box)
{
    return box && op.click(box, QPoint(7, box->height() / 2));
}

QPushButton* TestRemoteDefaultsOperatorGl::button(const QString& text)
{
    for (QWidget* w : op.widgetsWithText(text))
        if (auto* b = qobject_cast<QPushButton*>(w))
            return b;
    return nullptr;
}

bool TestRemoteDefaultsOperatorGl::openPage(const QString& section, const QString& page)
{
    if (!button(page) && !op.clickText(section))
        return false;
    QWidget* pageButton = op.findText(page);
    // The dialog takes no page change while it waits for the device.
    return pageButton && op.waitUntil([pageButton] { return pageButton->isEnabled(); }, kAnswerMs)
           && op.click(pageButton);
}

bool TestRemoteDefaultsOperatorGl::statusSays(const QString& text)
{
    return op.findText(text, kAnswerMs) != nullptr;
}

// A category ticked on the factory defaults page and left there: Save All on
// another page saves that page and restores nothing.
void TestRemoteDefaultsOperatorGl::leftoverTickIsNotRestoredBySaveAll()
{
    const size_t restoresBefore = writesOf(m_nvr, kDefaults).size();
    const size_t eventsBefore = writesOf(m_nvr, kEvents).size();
    bool saveAllForTheTick = true;
    const bool opened = op.inConfiguration(QStringLiteral("Demo NVR"), [&](QWidget* dialog) {
        // Shown is not yet on the screen: the dialog must stand in front.
        QString why;
        QVERIFY2(op.inFront(dialog, &why), qPrintable(why));
        QVERIFY(openPage(QStringLiteral("Advanced"), QStringLiteral("Factory defaults")));
        QCheckBox* alarm = checkBox(QStringLiteral("Alarm"));
        QVERIFY(alarm);
        QVERIFY(tick(alarm));
        QVERIFY(alarm->isChecked());
        QPushButton* save = button(QStringLiteral("Save"));
        QPushButton* saveAll = button(QStringLiteral("Save all"));
        QVERIFY(save && saveAll);
        QVERIFY(op.waitUntil([save] { return save->isEnabled(); }, 5000));
        saveAllForTheTick = saveAll->isEnabled();

        QVERIFY(openPage(QStringLiteral("Advanced"), QStringLiteral("Events")));
        QCheckBox* onScreen = checkBox(QStringLiteral("Show on screen"));
        QVERIFY(onScreen);
        QVERIFY(tick(onScreen));
        QVERIFY(op.waitUntil([saveAll] { return saveAll->isEnabled(); }, 5000));
        QVERIFY(op.click(saveAll));
        QVERIFY(statusSays(QStringLiteral("Save all succeeded.")));

        // The tick is still there, for the page's own Save to ask about.
        QVERIFY(openPage(QStringLiteral("Advanced"), QStringLiteral("Factory defaults")));
        QVERIFY(checkBox(QStringLiteral("Alarm"))->isChecked());
    });
    QVERIFY(opened);
    QCOMPARE(writesOf(m_nvr, kEvents).size(), eventsBefore + 1);
    QCOMPARE(writesOf(m_nvr, kDefaults).size(), restoresBefore);
    // The tick alone offered no Save All.
    QVERIFY(!saveAllForTheTick);
}

// The page's own Save asks first, naming what it restores; "Cancel" sends
// nothing, "Yes" restores and says so, and the ticks go afterwards and on
// Refresh. A Save with no category ticked sends the record unasked and says
// that nothing was restored.
void TestRemoteDefaultsOperatorGl::ownSaveAsksAndReportsTheRestore()
{
    const size_t restoresBefore = writesOf(m_nvr, kDefaults).size();
    size_t restoresUntouched = 0, restoresDeclined = 0;
    QString declinedQuestion, question;
    const bool opened = op.inConfiguration(QStringLiteral("Demo NVR"), [&](QWidget* dialog) {
        // Shown is not yet on the screen: the dialog must stand in front.
        QString why;
        QVERIFY2(op.inFront(dialog, &why), qPrintable(why));
        QVERIFY(openPage(QStringLiteral("Advanced"), QStringLiteral("Factory defaults")));
        QCheckBox* display = checkBox(QStringLiteral("Display"));
        QCheckBox* alarm = checkBox(QStringLiteral("Alarm"));
        QVERIFY(display && alarm);
        QPushButton* save = button(QStringLiteral("Save"));
        QVERIFY(save);

        // The first question the page asks is the one about Display and
        // Alarm below: the untouched Save asks none.
        op.inNextModal([&] { QVERIFY(op.answerQuestion(QStringLiteral("Cancel"), &declinedQuestion)); });
        QVERIFY(tick(display));
        QVERIFY(tick(display));
        QVERIFY(op.waitUntil([save] { return save->isEnabled(); }, 5000));
        QVERIFY(op.click(save));
        QVERIFY(statusSays(QStringLiteral("No category was ticked: nothing was restored.")));
        restoresUntouched = writesOf(m_nvr, kDefaults).size();

        QVERIFY(tick(display));
        QVERIFY(tick(alarm));
        QVERIFY(op.waitUntil([save] { return save->isEnabled(); }, 5000));
        QVERIFY(op.click(save));
        QVERIFY(statusSays(QStringLiteral("Nothing was restored.")));
        restoresDeclined = writesOf(m_nvr, kDefaults).size();
        QVERIFY(display->isChecked() && alarm->isChecked());

        QVERIFY(op.waitUntil([save] { return save->isEnabled(); }, 5000));
        op.inNextModal([&] { QVERIFY(op.answerQuestion(QStringLiteral("Yes"), &question)); });
        QVERIFY(op.click(save));
        QVERIFY(statusSays(QStringLiteral("Factory defaults restored: Display, Alarm.")));
        QVERIFY(!display->isChecked() && !alarm->isChecked());

        // A tick Refresh takes away.
        QCheckBox* system = checkBox(QStringLiteral("System"));
        QVERIFY(system);
        QVERIFY(tick(system));
        QVERIFY(system->isChecked());
        QVERIFY(op.clickText(QStringLiteral("Refresh")));
        QVERIFY(op.waitUntil([system] { return !system->isChecked(); }, kAnswerMs));
    });
    QVERIFY(opened);
    QCOMPARE(restoresUntouched, restoresBefore + 1);
    QCOMPARE(restoresDeclined, restoresUntouched);
    QVERIFY2(declinedQuestion.contains(QStringLiteral("Display, Alarm")), qPrintable(declinedQuestion));
    QVERIFY2(question.contains(QStringLiteral("Display, Alarm")), qPrintable(question));
    const auto restores = writesOf(m_nvr, kDefaults);
    QCOMPARE(restores.size(), restoresBefore + 2);
    QCOMPARE(categoryBytes(restores[restoresBefore]).toHex(' '), QByteArray("00 00 00 00 00 00 00 00"));
    QCOMPARE(categoryBytes(restores.back()).toHex(' '), QByteArray("01 00 00 01 00 00 00 00"));
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    // A bare X server: what is tested here does not depend on stacking, and
    // the window manager's placement of the dialog may leave it elsewhere on
    // the screen than where the client put it.
    setup.windowManager = false;
    return tqtest::runOperatorTest<TestRemoteDefaultsOperatorGl>(argc, argv, setup);
}
#include "tst_remote_defaults_operator_gl.moc"
