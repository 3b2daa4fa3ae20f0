/*
 * Lays out a label and one name field at the top left of the editor. It neither loads nor stores
 * the name: the alarm kit page binds the field to the record.
 */
#include "AlarmKitSub1.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

AlarmKitSub1::AlarmKitSub1(QWidget* parent) : QWidget(parent), name(new QLineEdit(this))
{
    auto* label = new QLabel(LoadStringFromID(717), this);
    label->setFixedSize(100, 23);
    name->setFixedSize(200, 23);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(10);
    row->addWidget(label);
    row->addSpacing(10);
    row->addWidget(name);
    row->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(20, 20, 20, 20);
    page->setSpacing(0);
    page->addLayout(row);
    page->addStretch();
}
