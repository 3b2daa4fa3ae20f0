#include "AlarmRecordChannels.h"

#include <ChangeControls.h>
#include <ParamRecords.h>
#include <RecordBinder.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>

AlarmRecordChannels::AlarmRecordChannels(QObject* page, CheckBox* all, QGroupBox* group, int margin,
                                         const QString& prefix)
    : QObject(page),
      m_all(all)
{
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setSpacing(3);
    for (int n = 0; n < Slots; ++n) {
        auto* box = new CheckBox(group);
        box->setText(prefix + QString::number(n + 1));
        grid->addWidget(box, n / 8, n % 8);
        m_boxes.append(box);
        connect(box, &QAbstractButton::clicked, this, [this] { reflect(); });
    }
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

void AlarmRecordChannels::bind(RecordBinder& binder, ParamRecords& records, int lowOffset, int highOffset) const
{
    QVector<QAbstractButton*> low, high;
    for (int n = 0; n < m_count; ++n)
        (n < 32 ? low : high).append(m_boxes[n]);
    binder.mask(low, RecordBinder::item(records, lowOffset, 4));
    if (!high.isEmpty())
        binder.mask(high, RecordBinder::item(records, highOffset, 4)).copied();
}

void AlarmRecordChannels::reflect()
{
    if (m_count == 0)
        return;
    bool all = true;
    for (int n = 0; n < m_count; ++n)
        all = all && m_boxes[n]->isChecked();
    const QSignalBlocker quiet(m_all);
    m_all->setChecked(all);
}
