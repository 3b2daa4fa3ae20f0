// Input outside what a field takes, typed with the keyboard into every
// bound number and text field of every page of every demo device: a number
// one past the top of its range, a text one byte longer than its field. Save
// must refuse it with a message naming the field, put the focus there and
// write nothing; or, where the field itself stopped the typing and said so
// (a text field's byte limit shows its limit as the key is refused), the
// field shows what is saved, and the device gets exactly that.
#include "PageRoundTrip.h"

#include <AlarmPages.h>
#include <AnalysisPages.h>
#include <DevicePages.h>
#include <DisplayPages.h>
#include <RemoteNetworkPages.h>
#include <StreamPages.h>

#include <ChangeControls.h>
#include <NumberCodec.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageCatalog.h>
#include <RemoteSetWidget.h>
#include <TextCodec.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Answers any modal box a page puts up with its cancel.
class ModalAnswerer : public QObject
{
public:
    ModalAnswerer()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// What to type into a field that its binding refuses; empty for a binding
// without a typed field.
QString outside(const RecordBinder::Binding& b, QLineEdit** edit)
{
    *edit = nullptr;
    if (auto* number = dynamic_cast<NumberCodec*>(b.codec.get()); number && number->lineEdit()) {
        *edit = number->lineEdit();
        const NumberCodec::Range r = number->range();
        return QString::number(std::min<qint64>(r.high, qint64(b.field.layout().top()) + number->base()) + 1);
    }
    if (auto* text = dynamic_cast<TextCodec*>(b.codec.get())) {
        *edit = text->lineEdit();
        return QString(text->room() + 1, QLatin1Char('k'));
    }
    return {};
}

// A change-signalling text field stops at its byte limit and shows the
// limit as it refuses the key.
bool limitedByItsMax(const QLineEdit* edit, const QString& typed)
{
    const auto* limited = qobject_cast<const LineEdit*>(edit);
    return limited && typed.startsWith(edit->text()) && edit->text().toUtf8().size() == limited->max();
}

// The device's last write of the binding's record holds the text shown.
bool wroteShownText(const pagetest::PageRoundTrip& trip, const RecordPage* page, const RecordBinder::Binding& b,
                    const QString& shown)
{
    QByteArray record = b.field.part == RecordBinder::Part::Block
                            ? trip.writtenBlock()
                            : trip.writtenItem(b.field.item >= 0 ? b.field.item : page->shownChannel());
    return FieldBytes(&record, b.field.layout(), int(record.size())).text() == shown;
}

} // namespace

class TestRemoteTyped : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyField_data();
    void everyField();

private:
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
};

void TestRemoteTyped::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    AlarmPages::install();
    AnalysisPages::install();
    DevicePages::install();
    DisplayPages::install();
    RemoteNetworkPages::install();
    StreamPages::install();
}

void TestRemoteTyped::cleanupTestCase()
{
    m_environment.reset();
}

void TestRemoteTyped::everyField_data()
{
    QTest::addColumn<QString>("preset");
    for (const char* preset : {"dvr", "nvr", "hybrid", "camera", "ipc", "class1"})
        QTest::newRow(preset) << QString::fromLatin1(preset);
}

void TestRemoteTyped::everyField()
{
    QFETCH(QString, preset);
    ModalAnswerer answerer;
    pagetest::PageRoundTrip trip(preset);
    QString why;
    QVERIFY2(trip.start(&why), qPrintable(why));
    trip.dialog()->show();
    QVERIFY(QTest::qWaitForWindowActive(trip.dialog()));

    QStringList faults;
    int fields = 0;
    for (int index = 0; index < RemotePageCatalog::PageCount; ++index) {
        QPushButton* button = trip.body()->pageButton(index);
        if (!button || button->isHidden())
            continue;
        if (!trip.showRefreshed(index, 0x7E7E0000u + quint32(index), &why))
            continue; // not on the toolkit, or it did not load: the page tests say why
        // The controls of this page's bindings, one after another; each
        // typed on a freshly read page.
        const QVector<RecordPage*> pages = trip.pages();
        QVector<QPair<int, int>> rows; // page, binding
        for (int p = 0; p < pages.size(); ++p)
            for (int k = 0; k < int(pages[p]->binder().bindings().size()); ++k)
                rows.append({p, k});
        for (const auto& [p, k] : rows) {
            if (!trip.refresh(index, &why))
                break;
            RecordPage* page = trip.pages().value(p);
            if (!page)
                break;
            const RecordBinder::Binding& b = page->binder().bindings()[size_t(k)];
            QLineEdit* edit = nullptr;
            const QString typed = outside(b, &edit);
            if (!edit || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly())
                continue;
            ++fields;
            const QString name = RecordBinder::fieldName(b);
            const QString where = QStringLiteral("%1 (page %2), \"%3\"")
                                      .arg(QString::fromLatin1(page->metaObject()->className()))
                                      .arg(index)
                                      .arg(name);
            const size_t before = trip.sim().params().writes().size();
            pagetest::type(edit, typed);
            const QString shown = edit->text();
            if (!trip.saveOffered()) {
                faults << where + QStringLiteral(": typing marked nothing");
                continue;
            }
            trip.body()->saveButton()->click();
            if (!trip.settled()) {
                faults << where + QStringLiteral(": the save did not end");
                continue;
            }
            const bool wrote = trip.sim().params().writes().size() != before;
            if (shown == typed) {
                if (wrote)
                    faults << where + QStringLiteral(": \"%1\" was saved").arg(typed);
                else if (name.isEmpty() || !page->notice().contains(name))
                    faults << where + QStringLiteral(": refused without naming the field (\"%1\")").arg(page->notice());
                else if (!edit->hasFocus())
                    faults << where + QStringLiteral(": the focus is not on the field");
                continue;
            }
            // The field took less than was typed: only a text field's own
            // limit, which says so as the key is refused, may; what it shows
            // is then what the device gets.
            if (!limitedByItsMax(edit, typed))
                faults << where + QStringLiteral(": typed \"%1\", the field took \"%2\"").arg(typed, shown);
            else if (wrote && !wroteShownText(trip, page, b, shown))
                faults << where + QStringLiteral(": shows \"%1\", another text was saved").arg(shown);
        }
    }
    qInfo().noquote() << preset << ":" << fields << "typed fields";
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestRemoteTyped)
#include "tst_remote_typed.moc"
