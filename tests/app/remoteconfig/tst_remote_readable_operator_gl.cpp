// What an operator reads in the configuration dialog of each demo device, at
// the dialog's own size, in the client as scripts/run starts it: every page
// of every device is opened by its button, and once the page shows its
// device's answer no label, button, check box, group title, list or column
// title shows a text wider than its widget or squeezed below the font's
// height, and every text stands out from its ground by a contrast of at
// least 4.5:1, both colours taken from the widget as it draws itself (the
// week boards' hour and day scales too). The date and time page shows the
// device's own NTP server, unsqueezed daylight-saving rows and a clock whose
// AM/PM field agrees with it; the copy pop-ups lay their channels apart.
#include <DrawnContrast.h>
#include <OperatorClient.h>

#include <ListTreeWidget.h>
#include <Model_ServiceLocator.h>
#include <RemoteSetWidget.h>
#include <ScheduleBoard.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTimeEdit>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using tqtest::drawnContrast;

namespace {

constexpr int kAnswerMs = 30000;
constexpr double kLeastContrast = 4.5;

bool shown(QWidget* w)
{
    return w->isVisible() && !w->visibleRegion().isEmpty() && w->width() > 0 && w->height() > 0;
}

// A text's one line, as it is laid out (mnemonics and outer spaces aside).
QString lineOf(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

struct Shown
{
    QWidget* widget;
    QString text;
    int needed;   // width the text takes, with what the widget draws beside it
    int width;    // width the widget gives it
    int height;   // height the widget gives it
    QRect inkArea; // where the text is drawn, in the widget
};

// What a widget shows as text and the room it has for it; false for widgets
// that show none.
bool textOf(QWidget* w, Shown* s)
{
    const QFontMetrics fm = w->fontMetrics();
    s->widget = w;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return false;
        s->text = lineOf(label->text());
        int widest = 0; // a text of several lines needs its widest
        for (const QString& line : s->text.split(QLatin1Char('\n')))
            widest = std::max(widest, fm.horizontalAdvance(line));
        s->needed = widest + 2 * label->margin() + std::max(label->indent(), 0);
        s->width = label->contentsRect().width();
        s->height = label->contentsRect().height();
        s->inkArea = label->contentsRect();
        return !s->text.isEmpty();
    }
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        s->text = lineOf(box->text());
        s->needed = box->sizeHint().width();
        s->width = box->width();
        s->height = box->height();
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        s->inkArea = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        return !s->text.isEmpty();
    }
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        s->text = lineOf(radio->text());
        s->needed = radio->sizeHint().width();
        s->width = radio->width();
        s->height = radio->height();
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        s->inkArea = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        return !s->text.isEmpty();
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        s->text = lineOf(button->text());
        s->needed = fm.horizontalAdvance(s->text) + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        s->width = button->width() - 2;
        s->height = button->height();
        s->inkArea = button->rect().adjusted(2, 2, -2, -2);
        return !s->text.isEmpty();
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | (group->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
        if (group->isCheckable())
            option.features |= QStyleOptionFrame::Flat;
        s->text = lineOf(group->title());
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        s->needed = fm.horizontalAdvance(s->text) + label.left();
        s->width = group->width();
        s->height = label.height();
        s->inkArea = label;
        return !s->text.isEmpty();
    }
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        if (list->isEditable())
            return false;
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.currentText = list->currentText();
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        s->text = lineOf(list->currentText());
        s->needed = fm.horizontalAdvance(s->text);
        s->width = field.width();
        s->height = field.height();
        s->inkArea = field;
        return !s->text.isEmpty();
    }
    return false;
}

// The part of `w` its ancestors let the operator see, in w's coordinates:
// each one cuts off what lies outside it, except in a direction a scroll
// area around it scrolls by a scroll bar on the screen (the operator
// scrolls the rest into sight there).
QRect inSight(QWidget* w)
{
    QRect sight = w->rect();
    bool acrossScrolls = false, downScrolls = false;
    QPoint origin; // w's top left in the ancestor's coordinates
    for (QWidget* child = w; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        origin += child->pos();
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget()); area && area->viewport() == parent) {
            acrossScrolls = acrossScrolls || area->horizontalScrollBar()->isVisible();
            downScrolls = downScrolls || area->verticalScrollBar()->isVisible();
        }
        QRect shows(-origin, parent->size());
        if (acrossScrolls) {
            shows.setLeft(sight.left());
            shows.setRight(sight.right());
        }
        if (downScrolls) {
            shows.setTop(sight.top());
            shows.setBottom(sight.bottom());
        }
        sight &= shows;
    }
    return sight;
}

// Texts drawn over a channel's live picture (its name and clock where the
// device puts them) stand on the video, not on a ground of the page.
bool overVideo(QWidget* w, QWidget* page)
{
    for (QWidget* a = w->parentWidget(); a && a != page; a = a->parentWidget())
        if (QString::fromLatin1(a->metaObject()->className()).contains(QLatin1String("Video")))
            return true;
    return false;
}

// The problems of what `scope` shows: clipped or squeezed texts and texts
// too faint on their ground. The pixels are the scope's own drawing, taken
// from its window (the grounds its parents paint included): a tool tip, a
// toast or another window passing over the dialog does not change them.
QStringList problemsOf(QWidget* scope)
{
    QStringList problems;
    QWidget* window = scope->window();
    const QImage drawn = window->grab(QRect(scope->mapTo(window, QPoint(0, 0)), scope->size()))
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (drawn.size() != scope->size()) // a high-density screen: one pixel per point is wanted
        return {QStringLiteral("grabbed %1x%2 for a widget of %3x%4")
                    .arg(drawn.width()).arg(drawn.height()).arg(scope->width()).arg(scope->height())};
    const auto area = [scope](QWidget* w, const QRect& r) {
        return QRect(w->mapTo(scope, r.topLeft()), r.size());
    };
    struct Placed
    {
        QWidget* widget;
        QRect at; // on the page
        QString text;
    };
    QList<Placed> placed;
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (!shown(w) || overVideo(w, scope))
            continue;
        if (qobject_cast<ScheduleFrame*>(w)) {
            // The hours above the board and the days left of it.
            const double hours = drawnContrast(drawn, area(w, QRect(0, 0, w->width(), 17)));
            const double days = drawnContrast(drawn, area(w, QRect(0, ScheduleFrame::Margin, ScheduleFrame::Margin - 2, w->height() - ScheduleFrame::Margin)));
            if (std::min(hours, days) < kLeastContrast)
                problems << QStringLiteral("the week board's scale: contrast %1").arg(std::min(hours, days), 0, 'f', 1);
            continue;
        }
        if (auto* header = qobject_cast<QHeaderView*>(w); header && header->orientation() == Qt::Horizontal) {
            // A table's column titles, each in its section.
            for (int i = 0; i < header->count(); ++i) {
                const QString text = lineOf(header->model()->headerData(i, Qt::Horizontal).toString());
                if (header->isSectionHidden(i) || text.isEmpty())
                    continue;
                const int needed = header->fontMetrics().horizontalAdvance(text) + 8;
                if (needed > header->sectionSize(i))
                    problems << QStringLiteral("column \"%1\" is clipped: %2 px wide in %3")
                                    .arg(text)
                                    .arg(needed)
                                    .arg(header->sectionSize(i));
            }
            continue;
        }
        Shown s;
        if (!textOf(w, &s))
            continue;
        // What an ancestor cuts from the text's room is lost to it as well.
        const QRect seen = s.inkArea.intersected(inSight(w));
        s.width -= s.inkArea.width() - seen.width();
        s.height -= s.inkArea.height() - seen.height();
        const QString name = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), s.text);
        if (!qobject_cast<QGroupBox*>(w)) {
            const QRect at = area(w, s.inkArea);
            for (const Placed& other : placed) {
                const QRect both = at.intersected(other.at);
                if (both.width() > 2 && both.height() > 2 && !other.widget->isAncestorOf(w) && !w->isAncestorOf(other.widget))
                    problems << QStringLiteral("%1 overlaps \"%2\"").arg(name, other.text);
            }
            placed.append({w, at, s.text});
        }
        if (s.needed > s.width)
            problems << QStringLiteral("%1 is clipped: %2 px wide in %3").arg(name).arg(s.needed).arg(s.width);
        if (s.height < w->fontMetrics().height() - 2)
            problems << QStringLiteral("%1 is squeezed to %2 px high").arg(name).arg(s.height);
        if (!w->isEnabled() || w->visibleRegion().boundingRect() != w->rect())
            continue; // disabled texts are meant to recede; a part scrolled away is not on the screen
        QString colours;
        const double c = drawnContrast(drawn, area(w, s.inkArea), &colours);
        if (c < kLeastContrast)
            problems << QStringLiteral("%1 is faint: contrast %2 (%3)").arg(name).arg(c, 0, 'f', 1).arg(colours);
    }
    return problems;
}

template <class T>
T* childOf(QWidget* window)
{
    return window ? window->findChild<T*>() : nullptr;
}

QString statusOf(QWidget* dialog)
{
    auto* body = childOf<RemoteSetWidget>(dialog);
    return body ? body->statusLabel()->text() : QString();
}

} // namespace

class TestRemoteReadableOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

private slots:
    void initTestCase();
    void everyPageReads_data();
    void everyPageReads();
    void dateAndTimeOfTheDemoRecorder();
    void copyPopUpReads_data();
    void copyPopUpReads();
    void namedTextsRead_data();
    void namedTextsRead();

private:
    // Waits until the dialog shows the answer to the reading of the page of
    // `button` (the first page's when null): its page buttons take clicks
    // again and the status line says how the reading ended, or nothing for a
    // page that reads nothing. A page whose button the dialog refused (a
    // recorder without a channel that can serve it) ends at once. `failed`:
    // why not, when the reading failed or never ended.
    bool answered(QWidget* dialog, QPushButton* button, QString* failed);
    // Clicks the page's button (in sight in the page list first) and waits
    // for its answer.
    bool openPage(QWidget* dialog, QPushButton* button, QString* failed);
    // The page buttons of the dialog, section by section, each section
    // opened.
    QList<QPushButton*> pageButtons(QWidget* dialog);
    QWidget* currentPage(QWidget* dialog) const;
    // The problems of what `scope` shows once it has settled: a page laid
    // out anew by its answer, or painting a value that has just come,
    // differs from one look to the next; a settled one looks the same twice
    // in a row.
    QStringList settledProblems(QWidget* scope);
};

void TestRemoteReadableOperatorGl::initTestCase()
{
    // The firmware window the recorders' logins open stands in front.
    QVERIFY(op.showDeviceTree());
}

bool TestRemoteReadableOperatorGl::answered(QWidget* dialog, QPushButton* button, QString* failed)
{
    auto* tree = childOf<ListTreeWidget>(dialog);
    const QString reading = button ? QStringLiteral("Reading %1 ").arg(button->text()) : QStringLiteral("Reading ");
    bool refused = false;
    const bool ended = op.waitUntil(
        [&] {
            const QString status = statusOf(dialog);
            if (!tree->isEnabled() || status.contains(QStringLiteral("waiting for the device")))
                return false;
            refused = button && !button->isChecked();
            return refused || status.isEmpty() || status.startsWith(reading);
        },
        kAnswerMs);
    const QString status = statusOf(dialog);
    if (!ended)
        *failed = QStringLiteral("no answer; the status line says \"%1\"").arg(status);
    else if (!refused && status.contains(QStringLiteral(" failed")))
        *failed = status;
    return ended && failed->isEmpty() && !refused;
}

QList<QPushButton*> TestRemoteReadableOperatorGl::pageButtons(QWidget* dialog)
{
    QList<QPushButton*> buttons;
    auto* tree = childOf<ListTreeWidget>(dialog);
    auto* area = childOf<QScrollArea>(dialog);
    for (int s = 0; s < ListTreeWidget::Sections; ++s) {
        QPushButton* header = tree->sectionButtons[s];
        if (!header->isVisible())
            continue;
        if (!tree->sectionLists[s]->isVisible()) {
            area->ensureWidgetVisible(header); // the operator scrolls the list
            op.waitUntil([&] { return op.click(header) && tree->sectionLists[s]->isVisible(); }, 15000);
        }
        for (QPushButton* b : tree->sectionLists[s]->findChildren<QPushButton*>())
            if (b->isVisibleTo(tree))
                buttons << b;
    }
    return buttons;
}

bool TestRemoteReadableOperatorGl::openPage(QWidget* dialog, QPushButton* button, QString* failed)
{
    childOf<QScrollArea>(dialog)->ensureWidgetVisible(button);
    if (!op.waitUntil([&] { return op.click(button); }, 15000)) {
        *failed = QStringLiteral("its button takes no click");
        return false;
    }
    return answered(dialog, button, failed);
}

QWidget* TestRemoteReadableOperatorGl::currentPage(QWidget* dialog) const
{
    auto* body = childOf<RemoteSetWidget>(dialog);
    auto* pages = body ? body->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return pages ? pages->currentWidget() : nullptr;
}

QStringList TestRemoteReadableOperatorGl::settledProblems(QWidget* scope)
{
    QStringList now, before;
    bool looked = false;
    const bool settled = op.waitUntil(
        [&] {
            now = problemsOf(scope);
            const bool same = looked && now == before;
            before = now;
            looked = true;
            return same;
        },
        kAnswerMs);
    if (!settled)
        now << QStringLiteral("never settled: it looked different at every look");
    return now;
}

void TestRemoteReadableOperatorGl::everyPageReads_data()
{
    QTest::addColumn<QString>("device");
    for (const char* name : {"Demo DVR", "Demo NVR", "Demo Hybrid", "Demo Mobile DVR", "Demo Camera", "Demo IPC"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestRemoteReadableOperatorGl::everyPageReads()
{
    QFETCH(QString, device);
    QStringList problems;
    int pages = 0;
    QVERIFY(op.inConfiguration(device, [&](QWidget* dialog) {
        QString failed;
        if (!answered(dialog, nullptr, &failed)) {
            problems << QStringLiteral("the first page: %1").arg(failed);
            return;
        }
        for (QPushButton* button : pageButtons(dialog)) {
            const QString page = button->text();
            failed.clear();
            if (!openPage(dialog, button, &failed)) {
                if (!failed.isEmpty())
                    problems << QStringLiteral("%1: %2").arg(page, failed);
                if (failed.startsWith(QStringLiteral("no answer")))
                    break; // the dialog takes nothing more
                continue;
            }
            QWidget* shownPage = currentPage(dialog);
            if (!shownPage) {
                problems << QStringLiteral("%1: no page shown").arg(page);
                continue;
            }
            ++pages;
            for (const QString& p : settledProblems(shownPage))
                problems << QStringLiteral("%1: %2").arg(page, p);
        }
        // The sections' and pages' buttons, every section open, the list
        // scrolled to each header in turn.
        auto* tree = childOf<ListTreeWidget>(dialog);
        QStringList listProblems;
        for (QPushButton* header : tree->sectionButtons) {
            if (!header->isVisible())
                continue;
            childOf<QScrollArea>(dialog)->ensureWidgetVisible(header);
            for (const QString& p : settledProblems(tree))
                if (!listProblems.contains(p))
                    listProblems << p;
        }
        for (const QString& p : listProblems)
            problems << QStringLiteral("the list of pages: %1").arg(p);
    }));
    QVERIFY(pages > 0);
    for (const QString& p : problems)
        qWarning().noquote() << device << "-" << p;
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(problems.size())));
}

// The demo recorder's clock is in 12-hour form, its DST by week rule, its
// NTP server a name of its own that its login reply does not announce.
void TestRemoteReadableOperatorGl::dateAndTimeOfTheDemoRecorder()
{
    QVERIFY(op.inConfiguration(QStringLiteral("Demo DVR"), [&](QWidget* dialog) {
        QString failed;
        QVERIFY2(answered(dialog, nullptr, &failed), qPrintable(failed));
        QPushButton* dateAndTime = nullptr;
        for (QPushButton* b : pageButtons(dialog))
            if (b->text() == QStringLiteral("General"))
                dateAndTime = b;
        QVERIFY(dateAndTime);
        QVERIFY2(openPage(dialog, dateAndTime, &failed), qPrintable(failed));
        QWidget* page = currentPage(dialog);
        // The server's name in the free-text field.
        QLineEdit* name = nullptr;
        for (QLineEdit* e : page->findChildren<QLineEdit*>())
            if (shown(e) && e->text() == QStringLiteral("time.example.net"))
                name = e;
        QVERIFY2(name, "the device's NTP server is not shown");

        // The AM/PM field says what the clock says.
        auto* clock = qobject_cast<QTimeEdit*>(op.fieldLabelled(QStringLiteral("Time")));
        QVERIFY(clock);
        const QString half = clock->text().right(2).toUpper();
        QVERIFY2(half == QStringLiteral("AM") || half == QStringLiteral("PM"), qPrintable(clock->text()));
        for (QLineEdit* e : page->findChildren<QLineEdit*>())
            if (shown(e) && (e->text() == QStringLiteral("AM") || e->text() == QStringLiteral("PM")))
                QCOMPARE(e->text(), half);

        // The week rule's rows: each label its font's height, apart.
        QList<QRect> rows;
        for (QLabel* l : page->findChildren<QLabel*>())
            if (shown(l) && (l->text() == QStringLiteral("Start Time") || l->text() == QStringLiteral("End Time"))) {
                QVERIFY2(l->height() >= l->fontMetrics().height(), qPrintable(QString::number(l->height())));
                rows << QRect(l->mapTo(page, QPoint(0, 0)), l->size());
            }
        QVERIFY(rows.size() >= 2);
        for (int i = 0; i < rows.size(); ++i)
            for (int j = i + 1; j < rows.size(); ++j)
                QVERIFY2(!rows[i].intersects(rows[j]), "the Start and End rows overlap");
        for (QComboBox* list : page->findChildren<QComboBox*>())
            if (shown(list))
                QVERIFY2(list->height() >= list->minimumSizeHint().height(), qPrintable(list->currentText()));
    }));
}

void TestRemoteReadableOperatorGl::copyPopUpReads_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("four channels") << QStringLiteral("Demo DVR");
    QTest::newRow("eight channels") << QStringLiteral("Demo Hybrid");
}

// The copy pop-up of the first page: its channels laid out apart, on a
// ground of its own.
void TestRemoteReadableOperatorGl::copyPopUpReads()
{
    QFETCH(QString, device);
    QStringList problems;
    int channels = 0;
    QVERIFY(op.inConfiguration(device, [&](QWidget* dialog) {
        QString failed;
        QVERIFY2(answered(dialog, nullptr, &failed), qPrintable(failed));
        QPushButton* copy = nullptr;
        for (QPushButton* b : currentPage(dialog)->findChildren<QPushButton*>())
            if (shown(b) && b->isEnabled() && b->text() == QStringLiteral("Copy"))
                copy = b;
        QVERIFY(copy);
        QVERIFY(op.waitUntil([&] { return op.click(copy); }, 15000));
        QVERIFY(op.waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 10000));
        QWidget* popUp = QApplication::activePopupWidget();
        for (QCheckBox* box : popUp->findChildren<QCheckBox*>())
            if (shown(box) && box->text().startsWith(QStringLiteral("Channel")))
                ++channels;
        problems = settledProblems(popUp);
        QVERIFY(op.key(Qt::Key_Escape));
        QVERIFY(op.waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 10000));
    }));
    QVERIFY2(channels >= 4, qPrintable(QString::number(channels)));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
}

void TestRemoteReadableOperatorGl::namedTextsRead_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("said");   // a text the page shows whole: its heading, a label, a column
    QTest::addColumn<QString>("absent"); // a text it does not show
    QTest::newRow("the disks' state column") << "Demo DVR" << "Disks" << "State" << "Last message:";
    QTest::newRow("the factory defaults page's heading") << "Demo DVR" << "Factory defaults" << "Factory defaults"
                                                          << "Load Default";
    QTest::newRow("the snapshot schedule page's heading") << "Demo Hybrid" << "Snapshot schedule"
                                                           << "Snapshot schedule" << "Schedule";
    QTest::newRow("the SMTP login's label") << "Demo DVR" << "E-mail" << "User Name" << "Users";
    // The 3G status is only read: no Save to press there.
    QTest::newRow("the 3G status page's buttons") << "Demo Mobile DVR" << "3G status" << "Refresh" << "Save";
}

// Texts of the dialog's pages named by what they say: each shown whole and
// readable at the dialog's own size, where a wrong word stood before.
void TestRemoteReadableOperatorGl::namedTextsRead()
{
    QFETCH(QString, device);
    QFETCH(QString, page);
    QFETCH(QString, said);
    QFETCH(QString, absent);
    QStringList problems;
    QStringList texts;
    QVERIFY(op.inConfiguration(device, [&](QWidget* dialog) {
        QString failed;
        QVERIFY2(answered(dialog, nullptr, &failed), qPrintable(failed));
        QPushButton* button = nullptr;
        for (QPushButton* b : pageButtons(dialog))
            if (b->text() == page)
                button = b;
        QVERIFY2(button, qPrintable(page));
        QVERIFY2(openPage(dialog, button, &failed), qPrintable(failed));
        QWidget* body = currentPage(dialog);
        QVERIFY(body);
        problems = settledProblems(body);
        // What the operator reads on the page and the bar under it.
        for (QWidget* scope : QList<QWidget*>{body, childOf<RemoteSetWidget>(dialog)}) {
            for (QWidget* w : scope->findChildren<QWidget*>()) {
                Shown s;
                if (shown(w) && textOf(w, &s))
                    texts << s.text;
                if (auto* header = qobject_cast<QHeaderView*>(w); header && header->isVisible())
                    for (int i = 0; i < header->count(); ++i)
                        texts << lineOf(header->model()->headerData(i, header->orientation()).toString());
            }
        }
    }));
    QVERIFY2(texts.contains(said), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(!texts.contains(absent), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
}

// The walks of the six devices take long: ctest runs them as three entries,
// chosen by TQ_OPERATOR_PART ("hybrid": the recorder of analog and IP
// channels and the mobile recorder; "cameras": the two cameras; unset: the
// recorders of analog and of IP channels, the date and time page, the copy
// pop-ups and the texts named by what they say). Each runs on a bare X
// server, as the other configuration operator tests do: under openbox a
// dialog opened again is now and then drawn elsewhere than the client reads
// its place, and the walk's clicks miss it.
int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    setup.windowManager = false;
    const QString part = qEnvironmentVariable("TQ_OPERATOR_PART");
    static char dvr[] = "everyPageReads:Demo DVR";
    static char nvr[] = "everyPageReads:Demo NVR";
    static char hybrid[] = "everyPageReads:Demo Hybrid";
    static char mobile[] = "everyPageReads:Demo Mobile DVR";
    static char camera[] = "everyPageReads:Demo Camera";
    static char ipc[] = "everyPageReads:Demo IPC";
    static char dateAndTime[] = "dateAndTimeOfTheDemoRecorder";
    static char copyPopUps[] = "copyPopUpReads";
    static char namedTexts[] = "namedTextsRead";
    std::vector<char*> args(argv, argv + argc);
    if (argc == 1) {
        if (part == QLatin1String("hybrid"))
            args.insert(args.end(), {hybrid, mobile});
        else if (part == QLatin1String("cameras"))
            args.insert(args.end(), {camera, ipc});
        else
            args.insert(args.end(), {dvr, nvr, dateAndTime, copyPopUps, namedTexts});
    }
    const int count = int(args.size());
    args.push_back(nullptr); // argv ends with a null, as the client's start reads it
    return tqtest::runOperatorTest<TestRemoteReadableOperatorGl>(count, args.data(), setup);
}
#include "tst_remote_readable_operator_gl.moc"
