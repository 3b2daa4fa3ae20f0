/*
 * Builds a page with two buttons on top and two halves below them, of which one is visible at a
 * time. The constructor creates both halves once and hides the schedule half, so the page opens on
 * the management half. Each button's slot hides one half and shows the other. Nothing is rebuilt
 * on a switch.
 */
#include "Widhet_Local_record_ScheAndMng.h"

#include "Widget_local_record_RunningInfo.h"
#include "Widget_local_record_schedule.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

Widhet_Local_record_ScheAndMng::Widhet_Local_record_ScheAndMng(QWidget* host) : QFrame(host)
{
    setHostWindow(host);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* page = new QVBoxLayout(this);
    page->setSpacing(12);
    page->setContentsMargins(0, 0, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 0, 0);
    m_recordMngShow = new QPushButton(this);
    m_recordScheShow = new QPushButton(this);
    for (QPushButton* b : {m_recordMngShow, m_recordScheShow}) {
        b->setMinimumWidth(130);
        b->setMaximumWidth(170);
        b->setFixedHeight(30);
        buttons->addWidget(b);
    }
    buttons->addSpacerItem(new QSpacerItem(198, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    page->addLayout(buttons);

    auto* cutoff = new QFrame(this);
    cutoff->setFixedHeight(5);
    cutoff->setFrameShape(QFrame::StyledPanel);
    cutoff->setFrameShadow(QFrame::Raised);
    cutoff->setStyleSheet(QStringLiteral(
        "background-color: qlineargradient(spread:pad, x1:1, y1:0.636, x2:1, y2:0.296, stop:0.480226 rgba(191, "
        "191, 191, 255), stop:1 rgba(255, 255, 255, 255));"));
    cutoff->setObjectName(QStringLiteral("cutoffFram"));
    page->addWidget(cutoff);

    auto* halves = new QHBoxLayout;
    halves->setSpacing(0);
    m_manage = new Widget_local_record_RunningInfo(this);
    m_schedule = new Widget_local_record_schedule(this);
    // Without this call the half would appear together with its parent, and both would share the
    // row until a button is clicked.
    m_schedule->hide();
    halves->addWidget(m_manage);
    halves->addWidget(m_schedule);
    // The stretch of 1 gives the halves all the spare height; the buttons keep their 30 pixels and
    // the line its 5.
    page->addLayout(halves, 1);

    connect(m_recordMngShow, &QPushButton::clicked, this, &Widhet_Local_record_ScheAndMng::RecoedmanagerShow);
    connect(m_recordScheShow, &QPushButton::clicked, this, &Widhet_Local_record_ScheAndMng::ReocrdSCheduleShow);
    setObjectName(QStringLiteral("LocalRecordScheAndMng"));
    m_recordMngShow->setText(LoadStringFromID(1291));
    m_recordScheShow->setText(LoadStringFromID(1292));
}

Widhet_Local_record_ScheAndMng::~Widhet_Local_record_ScheAndMng() = default;

void Widhet_Local_record_ScheAndMng::RecoedmanagerShow()
{
    // Hiding comes first so that the layout never has to fit both halves side by side.
    m_schedule->hide();
    m_manage->show();
}

void Widhet_Local_record_ScheAndMng::ReocrdSCheduleShow()
{
    m_manage->hide();
    m_schedule->show();
}
