/*
 * Searches a device's log for a time span and type, lists the entries and writes each answer to a
 * report file. The search button builds a query record and hands it to the dialog's worker; the
 * answer comes back as an event, which customEvent passes to InitTableWidget. Both type lists keep
 * their catch-all entry last, and the search relies on that position. The second button opens the
 * report folder, whose path both it and the report writer take from reportFolder.
 */
#include "NewIPCDevLog.h"

#include "DevLogForm.h"
#include "DevLogRules.h"
#include "DeviceTestScripts.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <PageExchange.h>
#include <PageHost.h>
#include <QTQAdapterEvents.h>
#include <QTQAdapterRecords.h>
#include <TQAppSettings.h>
#include <TQClock.h>
#include <TQSeam.h>
#include <UrlOpener.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextDocument>
#include <QUrl>

namespace {

// Enabled is the only flag set, so a cell can be neither selected nor edited, yet is not drawn
// greyed out.
QTableWidgetItem* devLogCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// The details column: each row's info icon in the middle of its cell, the
// details in its tooltip. Drawn by the view, not a widget per row.
class DevLogInfoDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // The icon is taken out of the cell before the style draws it, or it would appear twice:
        // once at the cell's edge and once in the middle. The style still paints the background,
        // and the icon follows on top.
        const QIcon icon = cell.icon;
        cell.icon = QIcon();
        cell.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* view = cell.widget;
        (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
        icon.paint(painter, QStyle::alignedRect(cell.direction, Qt::AlignCenter, cell.decorationSize, cell.rect));
    }
};

} // namespace

// The page's two buttons as the dialog body drives them.
class NewIPCDevLog::Action : public RemoteTestRole
{
public:
    Action(NewIPCDevLog* page, QPushButton* button, bool search)
        : m_page(page),
          m_button(button),
          m_search(search),
          m_script(search ? DeviceTestScripts::logSearch() : DeviceTestScripts::logToFile())
    {
    }
    const RemoteTestScript& script() const override { return m_script; }
    QAbstractButton* button() const override { return m_button; }
    ParamDlg* carrier() const override { return m_page; }
    // The search reports once it was asked for: its answers fill the page.
    void start(Started started) override
    {
        // Opening the folder has no answer to wait for, so it reports 0 at once.
        if (!m_search) {
            m_page->OnBtnLogClicked();
            started(0);
            return;
        }
        started(m_page->OnBtnSearchClicked());
    }
    void stop() override {}
    RemoteTestAnswer& answer() override { return m_page->m_answer; }

private:
    NewIPCDevLog* m_page;
    QPushButton* m_button;
    bool m_search;
    RemoteTestScript m_script;
};

NewIPCDevLog::NewIPCDevLog(QWidget* parent, PageHost* body)
    : ParamDlg(parent),
      mainType(new ComboBox(this)),
      subLabel(new QLabel(this)),
      subType(new ComboBox(this)),
      startDate(new DateEdit(this)),
      startTime(new TimeEdit(this)),
      endDate(new DateEdit(this)),
      endTime(new TimeEdit(this)),
      searchButton(new QPushButton(this)),
      folderButton(new QPushButton(this)),
      table(new QTableWidget(this)),
      m_body(body),
      m_search(new Action(this, searchButton, true)),
      m_toFile(new Action(this, folderButton, false))
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(1973));
    mainType->setFixedSize(150, 23);
    subType->setFixedSize(150, 23);
    subLabel->setText(LoadStringFromID(1984));
    subLabel->setFixedSize(100, 23);
    searchButton->setText(LoadStringFromID(1174));
    searchButton->setFixedSize(100, 23);
    folderButton->setText(QStringLiteral("Open Log Folder"));
    folderButton->setFixedSize(130, 23);
    // Only edition qj offers the folder button, though reports are written in the others as well.
    folderButton->setVisible(facts().editions.qj);
    table->setColumnCount(4);
    table->setFixedHeight(350);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A table does not take ownership of a column's delegate; having the table as parent is what
    // gets it deleted.
    table->setItemDelegateForColumn(3, new DevLogInfoDelegate(table));

    auto* grid = new QGridLayout;
    grid->addWidget(DevLogForm::label(1983, this), 0, 0);
    grid->addWidget(mainType, 0, 1);
    grid->addWidget(searchButton, 0, 2);
    grid->addWidget(folderButton, 0, 3);
    grid->addWidget(subLabel, 1, 0);
    grid->addWidget(subType, 1, 1);
    DevLogForm::addSpan(grid, 2, startDate, startTime, endDate, endTime);
    DevLogForm::layOut(this, infoLabel, grid, table);

    // The sub type list follows the main type from here on; OnInitDlg blocks this signal while it
    // fills the main list.
    connect(mainType, qOverload<int>(&QComboBox::currentIndexChanged), this, &NewIPCDevLog::OnMainTypeChanged);
}

NewIPCDevLog::~NewIPCDevLog()
{
    // The two roles are made without a parent, so the page deletes them itself.
    delete m_search;
    delete m_toFile;
}

void NewIPCDevLog::OnInitDlg()
{
    // Adding the first entry to an empty list selects it and would run OnMainTypeChanged before
    // the list is complete. The sub type's starting state is therefore set by hand below.
    QSignalBlocker block(mainType);
    for (int t : DevLogRules::mainTypeTexts(deviceClass == 4))
        mainType->addItem(LoadStringFromID(t));
    // The last entry stands for all types and is the starting choice, matching the test in
    // OnMainTypeChanged and OnBtnSearchClicked.
    mainType->setCurrentIndex(mainType->count() - 1);
    subLabel->hide();
    subType->hide();
    subType->addItem(LoadStringFromID(1085));
    table->setHorizontalHeaderLabels({LoadStringFromID(164), LoadStringFromID(1981), LoadStringFromID(1982),
                                      LoadStringFromID(1980)});
}

void NewIPCDevLog::OnMainTypeChanged(int index)
{
    // An emptied list reports -1, which names no main type.
    if (index < 0)
        return;
    // Found by position, not by text, so the catch-all must remain the last entry whatever the
    // device class puts before it.
    const bool all = index == mainType->count() - 1;
    QSignalBlocker block(subType);
    subType->clear();
    if (!all)
        for (int t : DevLogRules::subTypeTexts(index))
            subType->addItem(LoadStringFromID(t));
    // Added after the types proper, which makes it the last entry: with three sub types it sits at
    // position 3, and the search reads that as all of them.
    subType->addItem(LoadStringFromID(1085));
    subType->setCurrentIndex(subType->count() - 1);
    // The sub type is offered for device class 4 only. Elsewhere the hidden list stays on its last
    // entry, so the search asks for all sub types.
    const bool shown = !all && deviceClass == 4;
    subLabel->setVisible(shown);
    subType->setVisible(shown);
}

QVector<RemoteTestRole*> NewIPCDevLog::remoteTests()
{
    return {m_search, m_toFile};
}

// Returns 0 when the query was handed to the worker, 1 when there is no exchange to run it, and -1
// when the span was refused. A 0 does not yet say that the device answered.
int NewIPCDevLog::OnBtnSearchClicked()
{
    // Any other position is sent as the type's number, so the order of the entries is part of the
    // query.
    const int main = mainType->currentIndex() == mainType->count() - 1 ? DevLogRules::AllTypes : mainType->currentIndex();
    const int sub = subType->currentIndex() == subType->count() - 1 ? DevLogRules::AllTypes : subType->currentIndex();
    const QByteArray start = DevLogRules::packedTime(startDate->date(), startTime->time());
    const QByteArray end = DevLogRules::packedTime(endDate->date(), endTime->time());
    if (DevLogRules::spanRefused(startDate->date(), startTime->time(), endDate->date(), endTime->time())) {
        // Nothing is searched: the status line says why, not that a search
        // runs, and no rows of an earlier span stay under the refusal.
        table->setRowCount(0);
        Msg() << DevLogRules::spanRefusal();
        if (m_body)
            m_body->showStatus(DevLogRules::spanRefusal());
        return -1;
    }
    const QByteArray query = DevLogRules::queryRecord(start, end, main, sub);
    PageExchange* exchange = pServerInfo ? pServerInfo->exchange : nullptr;
    // Without a connection object nothing can be asked, and the page is disabled as it is after a
    // failed query.
    if (!exchange) {
        setEnabled(false);
        return 1;
    }
    // The query waits for the device on a connection of its own: on the
    // dialog's worker, so that the window goes on painting. Its answer is
    // posted to the page before the call returns.
    auto result = std::make_shared<int>(0);
    // The page may be closed while the worker waits. The pointer then turns null and the query is
    // skipped, with result left at 0; result is shared because both lambdas below need it after
    // this method has returned.
    QPointer<QObject> receiver(this);
    exchange->run(
        this,
        [query, result, receiver](void* handle, TQDeviceAdapter& adapter) {
            // The captured query is const inside the lambda, while the parameter takes a writable
            // pointer, so the call gets a copy that lives until it returns.
            QByteArray record = query;
            QTQNetQueryLogParam p{record.data(), 0, receiver.data()};
            *result = handle && receiver ? adapter.QueryLog(handle, &p) : 0;
        },
        [this, result] {
            // A result of 0 means that the call failed or was never made, and the page is
            // disabled.
            if (*result == 0)
                setEnabled(false);
        });
    return 0;
}

// An empty result means that there are no settings or that no folder is set in them.
QString NewIPCDevLog::reportFolder() const
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s ? s->fileReport.value() : QString();
}

void NewIPCDevLog::OnBtnLogClicked()
{
    const QString folder = reportFolder();
    if (folder.isEmpty())
        return;
    // The folder may not exist before the first report, so it is created before it is opened.
    QDir().mkpath(folder);
    // The address is built from the absolute path, because a relative folder setting would not
    // make a usable file address.
    TQSeam<UrlOpener>::one().openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
}

void NewIPCDevLog::customEvent(QEvent* event)
{
    // Other events go to the base class, which would otherwise never see them.
    if (event->type() != QTQEvent::QueryLog) {
        ParamDlg::customEvent(event);
        return;
    }
    const auto* answer = static_cast<QQueryLogEvent*>(event);
    if (answer->data()) {
        // Copied out of the event with its stated length, so zero bytes inside the log data do not
        // cut it short.
        const QByteArray bytes(answer->data(), int(answer->length()));
        InitTableWidget(&bytes);
    } else {
        // No log data (none sent, or more than an answer may carry): the
        // device found nothing it could send.
        InitTableWidget(nullptr);
        if (m_body)
            m_body->showStatus(DevLogRules::searchStatus(0, [](int n) { return LoadStringFromID(n); }));
    }
}

void NewIPCDevLog::InitTableWidget(const QByteArray* answer)
{
    if (!answer) {
        table->clearContents();
        return;
    }
    // The entries the answer holds, not more than its length carries.
    const int count = DevLogRules::entryCount(*answer);
    const QString found = DevLogRules::searchStatus(count, [](int n) { return LoadStringFromID(n); });
    const QString folder = reportFolder();
    QDir().mkpath(folder);
    // The file name comes from the edition and the current time, read through a replaceable clock.
    const QString path = QDir(folder).filePath(
        DevLogRules::reportName(facts().editions.qj, TQSeam<TQClock>::one().now()));
    QFile report(path);
    // Truncate starts the file afresh if the name already exists, so a report holds the rows of
    // one answer only.
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        if (m_body)
            m_body->showStatus(found);
        return;
    }
    m_lastReport = path;
    // Every answer leaves a file in the report folder: the line says which,
    // from the home folder on when it lies there (the line has room for
    // about two lines of text).
    const QString home = QDir::homePath() + QLatin1Char('/');
    const QString named = path.startsWith(home) ? QStringLiteral("~/") + path.mid(home.size()) : path;
    if (m_body)
        m_body->showStatus(LoadStringFromID(4614).arg(found, QDir::toNativeSeparators(named)));
    const QVector<DevLogRules::Row> rows =
        DevLogRules::rows(*answer, deviceClass == 4, [](int n) { return LoadStringFromID(n); });
    // Each setItem would otherwise signal a change of its cell.
    QSignalBlocker block(table);
    // The rows must exist before the items are set, since the table takes an item only for a row
    // it has. Rows left from a longer answer are dropped here.
    table->setRowCount(rows.size());
    const QIcon icon(QStringLiteral(":/icons/res/gray1/info.png"));
    for (int r = 0; r < rows.size(); ++r) {
        const DevLogRules::Row& row = rows[r];
        // A code without a text gives 0, and both the cell and the report line then carry an empty
        // type.
        const int text = DevLogRules::detailText(row.code);
        const QString typeText = text ? LoadStringFromID(text) : QString();
        // Rows are numbered from 1 here and in the report line below, so a line in the file can be
        // matched to its row. The table owns the new item and deletes the one it replaces.
        table->setItem(r, 0, devLogCell(QString::number(r + 1)));
        table->setItem(r, 1, devLogCell(row.time));
        table->setItem(r, 2, devLogCell(typeText));
        // The tooltip leaves off the last character of the details. That needs at least one
        // character, which is why empty details are tested first and read No Info.
        auto* info = new QTableWidgetItem(icon, QString());
        info->setFlags(Qt::ItemIsEnabled);
        // The details are the device's text: shown as plain text, never as
        // markup the device could put there.
        info->setToolTip(row.details.isEmpty() ? QStringLiteral("No Info")
                                               : Qt::convertFromPlainText(row.details.chopped(1)));
        table->setItem(r, 3, info);
        // Written in the same pass as the table, so both hold the same entries in the same order.
        // The file closes when report goes out of scope.
        report.write(DevLogRules::reportLine(r + 1, row.time, typeText).toUtf8());
    }
}
