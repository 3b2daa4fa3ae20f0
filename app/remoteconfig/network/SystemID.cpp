/*
 * Shows one number field bound to the system ID record and gives it a typed range, which the
 * header's checkBeforeSave() consults before a Save.
 */
#include "SystemID.h"

#include "DecimalText.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SystemID::SystemID(QWidget* parent)
    : RecordPage(parent),
      id(new LineEdit(this, 10)),
      m_id(addRecords(ParamType::SystemId, ParamRecords::blockOnly(RecordSize)))
{
    infoLabel->setText(LoadStringFromID(714));
    id->setFixedSize(120, 23);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addSpacing(50);
    QLabel* label = NetPageKit::label(this, 715, 150, 23);
    row->addWidget(label);
    row->addSpacing(20);
    row->addWidget(id);
    row->addStretch();
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 0, 6, 30);
    page->addLayout(row);
    page->addStretch();

    DecimalText::bind(binder(), id, RecordBinder::block(m_id, SystemIdRecord::Id));
    // The label's text goes along with the range, 0 to 999 inclusive, so the label has to exist
    // before this call.
    m_typed.number(id, label->text(), 0, 999);
}
