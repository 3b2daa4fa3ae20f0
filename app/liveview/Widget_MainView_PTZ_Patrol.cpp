/*
 * Builds the fixed-size form for one patrol point and holds its result as text. The constructor
 * lays out the controls, sets their ranges and wires the two buttons. A host may then preload
 * values through setedittext, and the texts behind the getters are filled only when additems runs,
 * so until then they stay empty.
 */
#include "Widget_MainView_PTZ_Patrol.h"

#include <CXmlLanguage.h>
#include <TqComboBox.h>
#include <TqItemDelegate.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

Widget_MainView_PTZ_Patrol::Widget_MainView_PTZ_Patrol(QWidget* parent)
    : Widget_DialogBase(parent)
{
    setFixedSize(292, 188);
    // Widgets are created without a parent; setParent hands them to the dialog, which then deletes
    // them. Coordinates are relative to the dialog.
    auto place = [this](QWidget* w, int x, int y, int width, int height) {
        w->setParent(this);
        w->setGeometry(x, y, width, height);
    };
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("label"));
    place(label, 20, 20, 132, 16);
    patrolcomboBox = new TqComboBox;
    patrolcomboBox->setObjectName(QStringLiteral("patrolcomboBox"));
    patrolcomboBox->setItemDelegate(new TqItemDelegate(patrolcomboBox));
    place(patrolcomboBox, 160, 17, 111, 22);
    auto* label2 = new QLabel;
    label2->setObjectName(QStringLiteral("label_2"));
    place(label2, 20, 55, 132, 16);
    patrolintervalspin = new QSpinBox;
    patrolintervalspin->setObjectName(QStringLiteral("patrolintervalspin"));
    place(patrolintervalspin, 160, 52, 111, 22);
    auto* label3 = new QLabel;
    label3->setObjectName(QStringLiteral("label_3"));
    place(label3, 20, 90, 132, 16);
    patrolspeedspin = new QSpinBox;
    patrolspeedspin->setObjectName(QStringLiteral("patrolspeedspin"));
    place(patrolspeedspin, 160, 87, 111, 22);
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("patrolframe"));
    place(frame, 0, 138, 292, 50);
    // The buttons belong to the frame, so their positions count from its corner: y 13 here is 138
    // + 13 = 151 in the dialog.
    m_btnYes = new QPushButton(frame);
    m_btnYes->setObjectName(QStringLiteral("m_btnYes"));
    m_btnYes->setGeometry(50, 13, 80, 24);
    m_btnCancel = new QPushButton(frame);
    m_btnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    m_btnCancel->setGeometry(162, 13, 80, 24);

    const QString preset = LoadStringFromID(1063);
    // Entry n - 1 holds preset n, so index 0 is preset 1 and index 254 is preset 255.
    for (int n = 1; n <= 255; ++n)
        patrolcomboBox->addItem(preset + QString::number(n));
    patrolintervalspin->setRange(1, 30);
    patrolspeedspin->setRange(1, 40);
    label->setText(LoadStringFromID(1061));
    label2->setText(LoadStringFromID(1060));
    label3->setText(LoadStringFromID(1062));
    m_btnYes->setText(LoadStringFromID(1498));
    m_btnCancel->setText(LoadStringFromID(1496));
    connect(m_btnYes, &QPushButton::clicked, this, &Widget_MainView_PTZ_Patrol::additems);
    connect(m_btnCancel, &QPushButton::clicked, this, &Widget_MainView_PTZ_Patrol::cancel);
}

void Widget_MainView_PTZ_Patrol::setedittext(int entry, int interval, const QString& speed)
{
    patrolcomboBox->setCurrentIndex(entry);
    // The spin box clamps to its range: an interval of 45 shows as 30, and 0 as 1.
    patrolintervalspin->setValue(interval);
    bool ok = false;
    const int value = speed.toInt(&ok);
    if (ok)
        patrolspeedspin->setValue(value);
}

void Widget_MainView_PTZ_Patrol::additems()
{
    // The texts are stored before the signal, because a directly connected receiver may read the
    // getters while it is being emitted.
    m_interval = patrolintervalspin->text();
    m_preset = patrolcomboBox->currentText();
    m_speed = patrolspeedspin->text();
    emit doneRequest(ResultAccepted, nullptr);
}

void Widget_MainView_PTZ_Patrol::cancel()
{
    // The stored texts are left untouched, so edits in the controls don't reach the getters.
    emit doneRequest(ResultCancel, nullptr);
}
