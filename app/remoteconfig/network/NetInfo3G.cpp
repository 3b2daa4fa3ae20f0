/*
 * Fills three read-only fields from the 3G status record through the binder. The constructor does
 * all the work: it sets the record up to be read and not written, lays out the rows and binds a
 * number and two texts.
 */
#include "NetInfo3G.h"

#include "DecimalText.h"
#include "NetInfo3GRecord.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

NetInfo3G::NetInfo3G(QWidget* parent)
    : RecordPage(parent),
      value(new QLineEdit(this)),
      text1(new QLineEdit(this)),
      text2(new QLineEdit(this)),
      m_info(addRecords(ParamType::NetInfo3G, ParamRecords::blockOnly(RecordSize)))
{
    m_info.setRequest(ParamRecords::Request::AllChannels);
    m_info.setWritten(false);
    setDisabledOnFailedQuery(false);
    infoLabel->setText(LoadStringFromID(2111));
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 0, 10, 20);
    // Read-only rather than disabled, so that the shown values can still be selected and copied.
    for (QLineEdit* field : {value, text1, text2})
        field->setReadOnly(true);
    NetPageKit::addRows(page, this, {{2112, value}, {2113, text1}, {997, text2}}, 120, 180);
    page->addStretch();

    using F = RecordBinder;
    using namespace NetInfo3GRecord;
    DecimalText::bind(binder(), value, F::block(m_info, Signal));
    binder().text(text1, F::block(m_info, Operator));
    binder().text(text2, F::block(m_info, Address));
}
