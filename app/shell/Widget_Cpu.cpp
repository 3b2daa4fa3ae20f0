/*
 * Builds a fixed-size strip of clock, date, caption and load bar and keeps it current from a
 * one-second timer. Each tick rewrites the clock, then takes a new sample of the CPU counters and
 * turns its difference from the sample before into a load for the bar. The samples carry over from
 * tick to tick, so the constructor takes a first one before it starts the timer. Mouse enter and
 * leave events fill, place, show and hide the tool tip.
 */
#include "Widget_Cpu.h"
#include "TqCpuToolTip.h"
#include "myProgressBar1.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>

#include <TQLogging.h>
#include <QDateTime>
#include <QDebug>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

Widget_Cpu::Widget_Cpu(QWidget* parent)
    : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName("Widget_Cpu");
    setMinimumSize(180, 38);
    setMaximumSize(180, 38);

    auto* row = new QHBoxLayout(this);
    row->setObjectName("horizontalLayout");
    const QMargins defaults = row->contentsMargins();
    row->setContentsMargins(defaults.left(), 0, defaults.right(), 0);
    // 180 pixels hold the clock, the caption and the bar only when the
    // column adds no margins of its own and its spacers ask for no width.
    row->setSpacing(4);
    auto* column = new QVBoxLayout;
    column->setObjectName("verticalLayout");
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_pLbTime = new QLabel(this);
    m_pLbTime->setObjectName("m_pLbTime");
    m_pLbDate = new QLabel(this);
    m_pLbDate->setObjectName("m_pLbDate");
    for (QLabel* label : {m_pLbTime, m_pLbDate}) {
        label->setFixedSize(76, 17);
        label->setAlignment(Qt::AlignCenter);
    }
    m_pLbTime->setFont(QFont(QStringLiteral("Arial"), 11));
    // Equal spacers above and below centre the two labels: 2 x 17 pixels leave 4 of the 38 rows to
    // share.
    column->addItem(new QSpacerItem(111, 13, QSizePolicy::Ignored, QSizePolicy::Expanding));
    column->addWidget(m_pLbTime);
    column->addWidget(m_pLbDate);
    column->addItem(new QSpacerItem(111, 13, QSizePolicy::Ignored, QSizePolicy::Expanding));
    m_cpuLabel = new QLabel(this);
    m_cpuLabel->setObjectName("Cpu_label");
    m_cpuLabel->setFont(QFont(QStringLiteral("Arial"), 10));
    row->addLayout(column);
    row->addWidget(m_cpuLabel);

    // Fills the labels now rather than a second later. It touches nothing but the two labels, so
    // it may run before m_bar exists.
    xytimerUpDate();
    m_bar = new myProgressBar1(this);
    m_bar->show();
    row->addWidget(m_bar);
    m_toolTip = new TqCpuToolTip(this);
    m_toolTip->setFixedWidth(maximumWidth() + 40);
    m_pLbTime->setStyleSheet("QLabel{font:14px;}");
    m_pLbDate->setStyleSheet("QLabel{font:10px;}");
    m_cpuLabel->setStyleSheet("QLabel{font:15px;}");
    m_cpuLabel->setText(LoadStringFromID(936));

    // The first second then shows the load of that second, not the average
    // since the machine started.
    CpuLoad::read(m_present);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &Widget_Cpu::xytimerUpDate);
    connect(timer, &QTimer::timeout, this, &Widget_Cpu::cpuUpDate);
    timer->start(1000);
}

void Widget_Cpu::xytimerUpDate()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_pLbTime->setText(now.toString(QStringLiteral("hh:mm:ss ")));
    m_pLbDate->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
}

void Widget_Cpu::cpuUpDate()
{
    // read() writes into m_present, so the old sample has to be saved first. After a failure it is
    // put back, and the next good tick measures across the longer span, two seconds after a single
    // miss.
    m_previous = m_present;
    if (!CpuLoad::read(m_present)) {
        qCDebug(lcShell) << "Error in reading the CPU counters";
        m_present = m_previous;
        return;
    }
    const int load = CpuLoad::between(m_previous, m_present);
    // A negative result leaves the bar and m_lastLoad at their previous values.
    if (load < 0)
        return;
    m_lastLoad = load;
    if (load > 100)
        return;
    m_bar->setValue(load);
}

void Widget_Cpu::enterEvent(QEnterEvent* event)
{
    // Just below the widget: one past its last row.
    const QPoint below = mapToGlobal(QPoint(0, height()));
    // With the widget's corner at global (300, 100) and a height of 38, the tip goes to (295,
    // 138).
    m_toolTip->move(below.x() - 5, below.y());
    m_toolTip->showUser(Model_ServiceLocator::getCurUser());
    m_toolTip->show();
    QFrame::enterEvent(event);
}

void Widget_Cpu::leaveEvent(QEvent* event)
{
    m_toolTip->hide();
    QFrame::leaveEvent(event);
}
