/*
 * Shows a date in four small labels and keeps it current by polling: a one-second timer calls
 * doCheckDate(), which takes the computer's date, has textsFor() turn it into texts and sets all
 * four labels. A new day or a changed clock therefore shows at the next tick, without any other
 * signal.
 */
#include "Widget_MainView_Date.h"

#include <CXmlLanguage.h>

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {

QLabel* dateLabel(const char* name, const char* text, const char* style, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(43, 19);
    label->setStyleSheet(QString::fromLatin1(style));
    return label;
}

} // namespace

Widget_MainView_Date::Widget_MainView_Date(QWidget* parent)
    : QFrame(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Widget_MainView_Date"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setFixedWidth(100);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(3);
    grid->setContentsMargins(3, 3, 1, 3);
    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    auto* bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_month = dateLabel("m_pDatemonth", "MM", "QLabel{font:18px;}", this);
    m_day = dateLabel("m_pDateday", "dd", "QLabel{font:24px;}", this);
    m_week = dateLabel("m_pDateweek", "ww", "QLabel{font:20px;}", this);
    m_year = dateLabel("m_pDateyear", "yy", "QLabel{font:15px;}", this);
    top->addWidget(m_month);
    top->addWidget(m_day);
    bottom->addWidget(m_week);
    bottom->addWidget(m_year);
    grid->addLayout(top, 0, 0);
    grid->addLayout(bottom, 1, 0);
    // Fills the labels before the first tick; otherwise the placeholders MM, dd, ww and yy would
    // stand for a second.
    doCheckDate();
    connect(m_timer, &QTimer::timeout, this, &Widget_MainView_Date::doCheckDate);
    m_timer->start(1000);
}

// The date must be valid: an invalid QDate has month 0, which would ask for text 1552, outside the
// month texts.
Widget_MainView_Date::Texts Widget_MainView_Date::textsFor(const QDate& date)
{
    Texts t;
    t.year = date.toString(QStringLiteral("yyyy"));
    // The month texts lie in a row from 1553 for January, so December is 1553 + 12 - 1 = 1564.
    t.month = LoadStringFromID(1553 + date.month() - 1);
    t.day = QString::number(date.day());
    // Sunday has the first of the weekday texts, Monday the second.
    t.weekday = LoadStringFromID(1532 + date.dayOfWeek() % 7);
    return t;
}

void Widget_MainView_Date::doCheckDate()
{
    const Texts t = textsFor(QDate::currentDate());
    m_year->setText(t.year);
    m_month->setText(t.month);
    m_day->setText(t.day);
    m_week->setText(t.weekday);
}
