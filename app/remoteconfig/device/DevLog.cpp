/*
 * Searches the device's log and lists what comes back in a three-column table. The type and span
 * in the controls are packed into the condition record, that record is written, and only then is
 * the result record queried and laid into the table. A press of Search runs both steps in one
 * exchange; after a page save has written the condition, the saved hook queries the result on its
 * own. A note above the table marks rows that came with the page's own reading, and it goes once a
 * search or save brings fresh ones.
 */
#include "DevLog.h"

#include "DevLogForm.h"
#include "DevLogRules.h"
#include "DevLogSearch.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <PageHost.h>

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

DevLog::DevLog(QWidget* parent, PageHost* host)
    : RecordPage(parent),
      logType(new ComboBox(this)),
      startDate(new DateEdit(this)),
      startTime(new TimeEdit(this)),
      endDate(new DateEdit(this)),
      endTime(new TimeEdit(this)),
      searchButton(new QPushButton(this)),
      table(new QTableWidget(this)),
      m_host(host),
      m_heldNote(new QLabel(this)),
      m_condition(addRecords(ParamType::DevLogSearch, ParamRecords::blockOnly(DevLogSearch::ConditionSize))),
      m_result(addRecords(ParamType::DevLogResult, ParamRecords::blockOnly(DevLogSearch::ResultSize)))
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(1973));
    // The condition is written from the controls, never read; the result
    // is read, never written.
    m_condition.setQueried(false);
    m_result.setWritten(false);

    logType->setFixedSize(150, 23);
    searchButton->setText(LoadStringFromID(1174));
    searchButton->setFixedSize(100, 23);
    table->setColumnCount(3);
    table->setFixedHeight(400);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* grid = new QGridLayout;
    grid->addWidget(DevLogForm::label(1974, this), 0, 0);
    grid->addWidget(logType, 0, 1);
    grid->addWidget(searchButton, 0, 3);
    grid->setColumnMinimumWidth(2, 100);
    DevLogForm::addSpan(grid, 1, startDate, startTime, endDate, endTime);
    m_heldNote->setText(LoadStringFromID(4615));
    m_heldNote->setWordWrap(true);
    m_heldNote->hide();
    grid->addWidget(m_heldNote, 3, 0, 1, 5);
    DevLogForm::layOut(this, infoLabel, grid, table);

    connect(searchButton, &QPushButton::clicked, this, &DevLog::OnBtnSearchClicked);
}

void DevLog::OnInitDlg()
{
    // recordsStored hands on the chosen position, 0 to 4, not the text number, so the order of
    // these ids has to match what DevLogSearch::condition takes each index to mean.
    for (int t : {1840, 1977, 1842, 1978, 1979})
        logType->addItem(LoadStringFromID(t));
    logType->setCurrentIndex(0);
    table->setHorizontalHeaderLabels({LoadStringFromID(164), LoadStringFromID(1980), LoadStringFromID(1981)});
}

void DevLog::OnBtnSearchClicked()
{
    // The write needs the right to change parameters, as a Save does; but a
    // search reports what it found, not that something was saved.
    if (!HaveParametersRight()) {
        showStatus(LoadStringFromID(1482));
        return;
    }
    if (DevLogRules::spanRefused(startDate->date(), startTime->time(), endDate->date(), endTime->time())) {
        // No rows of an earlier search stay under the refusal.
        table->setRowCount(0);
        m_heldNote->hide();
        Msg() << DevLogRules::spanRefusal();
        showStatus(DevLogRules::spanRefusal());
        return;
    }
    // The exchange sends the condition block as it stands, so the controls are packed into it
    // first; without this the device would search by the values of an earlier call.
    recordsStored();
    // The condition goes to the device, which searches its log; the result
    // area then holds what it found. A failed write reads nothing.
    exchange({{&m_condition, Step::Write}, {&m_result, Step::Query}}, [this](PageResult result) {
        // Stays -1 when the exchange fails, which searchStatus tells apart from 0, a search that
        // found nothing. After a failure the table and the note keep their former state.
        int found = -1;
        if (result == PageResult::Done) {
            InitTableWidget();
            m_heldNote->hide();
            found = table->rowCount();
            // The span is searched: nothing of it waits for Save All.
            if (DialogEdits* e = edits())
                e->setEdited(pageIndex(), false);
        }
        showStatus(DevLogRules::searchStatus(found, [](int n) { return LoadStringFromID(n); }));
    });
}

void DevLog::recordsShown()
{
    InitTableWidget();
    // The note speaks of the rows below it, so an empty result leaves it hidden.
    m_heldNote->setVisible(table->rowCount() > 0);
}

void DevLog::showStatus(const QString& text)
{
    if (m_host)
        m_host->showStatus(text);
}

void DevLog::recordsStored()
{
    m_condition.block() = DevLogSearch::condition(startDate->date(), startTime->time(), endDate->date(),
                                                  endTime->time(), logType->currentIndex());
}

void DevLog::saved(PageResult result)
{
    if (result != PageResult::Done)
        return;
    // The save has already sent the condition, so only the result is queried here. Unlike a press
    // of Search, this reports nothing in the status line.
    exchange({{&m_result, Step::Query}}, [this](PageResult read) {
        if (read == PageResult::Done) {
            InitTableWidget();
            m_heldNote->hide();
        }
    });
}

void DevLog::InitTableWidget()
{
    // With no result loaded the table keeps the rows it has; it is not emptied.
    if (!m_result.loaded())
        return;
    const auto rows = DevLogSearch::results(m_result.block());
    // Holds back the table's own change signals until the function returns. The model is a
    // separate object, so the view still follows the new rows.
    QSignalBlocker block(table);
    // Drops surplus rows of a longer earlier result. In the rows that remain, setItem deletes the
    // old item and takes ownership of the new one.
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        number->setTextAlignment(Qt::AlignCenter);
        // The number can't be selected, so picking a row marks only the two columns that carry the
        // entry.
        number->setFlags(Qt::ItemIsEnabled);
        table->setItem(r, 0, number);
        auto* first = new QTableWidgetItem(rows[r].first);
        first->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(r, 1, first);
        auto* second = new QTableWidgetItem(rows[r].second);
        second->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(r, 2, second);
    }
}
