/*
 * Keeps a grid of channel boxes, their "all" box and two 32-bit record masks in step. The owning
 * page calls setCount before bind, as bind takes just the counted boxes, and calls reflect after
 * each record it shows. Clicks are handled here, in both directions, and a resize of the group
 * chooses the number of columns.
 */
#include "AlarmRecordChannels.h"

#include <ChangeControls.h>
#include <ParamRecords.h>
#include <RecordBinder.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QEvent>
#include <QSignalBlocker>

#include <algorithm>

AlarmRecordChannels::AlarmRecordChannels(QObject* page, CheckBox* all, QGroupBox* group, int margin,
                                         const QString& prefix)
    : QObject(page),
      m_group(group),
      m_margin(margin),
      m_all(all)
{
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setSpacing(3);
    for (int n = 0; n < Slots; ++n) {
        auto* box = new CheckBox(group);
        box->setText(prefix + QString::number(n + 1));
        m_boxes.append(box);
        connect(box, &QAbstractButton::clicked, this, [this] { reflect(); });
    }
    arrange(8);
    // The group's width is known once the page is laid out.
    group->installEventFilter(this);
    connect(m_all, &QAbstractButton::clicked, this, [this](bool on) {
        for (int n = 0; n < m_count; ++n) {
            const QSignalBlocker quiet(m_boxes[n]);
            m_boxes[n]->setChecked(on);
        }
    });
}

void AlarmRecordChannels::setCount(int count)
{
    m_count = count;
    for (int n = count; n < Slots; ++n)
        m_boxes[n]->hide();
}

void AlarmRecordChannels::arrange(int columns)
{
    // The early return matters in resize handling: laying the boxes out anew can itself bring
    // another resize, which ends here once the number of columns holds.
    if (columns == m_columns)
        return;
    m_columns = columns;
    auto* grid = static_cast<QGridLayout*>(m_group->layout());
    for (CheckBox* box : m_boxes)
        grid->removeWidget(box);
    // Box index 9 goes to row 1, column 1 with eight columns, and to row 1, column 4 with five.
    for (int n = 0; n < Slots; ++n)
        grid->addWidget(m_boxes[n], n / columns, n % columns);
}

bool AlarmRecordChannels::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_group && event->type() == QEvent::Resize) {
        // Eight to a row while their names fit, else as many as fit: a
        // name is never cut.
        int widest = 1;
        // isHidden sees the hide made by setCount; isVisible would be false for all boxes until
        // the page itself is on screen.
        for (int n = 0; n < Slots; ++n)
            if (!m_boxes[n]->isHidden())
                widest = std::max(widest, m_boxes[n]->sizeHint().width());
        const int spacing = m_group->layout()->spacing();
        // One spacing is added since n boxes have n - 1 gaps: eight boxes 60 wide at spacing 3
        // need 501, and (501 + 3) / 63 is 8.
        const int room = m_group->contentsRect().width() - 2 * m_margin + spacing;
        arrange(std::clamp(room / (widest + spacing), 1, 8));
    }
    return QObject::eventFilter(watched, event);
}

void AlarmRecordChannels::bind(RecordBinder& binder, ParamRecords& records, int lowOffset, int highOffset) const
{
    QVector<QAbstractButton*> low, high;
    // Channel 33, index 32, is the first of the high mask: 40 channels give 32 low boxes and 8
    // high ones.
    for (int n = 0; n < m_count; ++n)
        (n < 32 ? low : high).append(m_boxes[n]);
    binder.mask(low, RecordBinder::item(records, lowOffset, 4));
    if (!high.isEmpty())
        binder.mask(high, RecordBinder::item(records, highOffset, 4)).copied();
}

void AlarmRecordChannels::reflect()
{
    // Without channels the loop would leave all at true and check the box.
    if (m_count == 0)
        return;
    bool all = true;
    for (int n = 0; n < m_count; ++n)
        all = all && m_boxes[n]->isChecked();
    const QSignalBlocker quiet(m_all);
    m_all->setChecked(all);
}
