/*
 * Edits the single platform access record. The constructor lays out the rows, sets the input rules
 * and binds the controls; OnInitDlg later fills the lists with their entries. A save is refused
 * through m_typed, which holds the number's range and the rule that ties the server's address to
 * the access switch.
 */
#include "PlatformPage.h"

#include "DecimalText.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>

#include <QLabel>
#include <QVBoxLayout>

PlatformPage::PlatformPage(QWidget* parent)
    : RecordPage(parent),
      enable(new ComboBox(this)),
      textA(new LineEdit(this, 1000)),
      number(new LineEdit(this, 1000)),
      platformType(new ComboBox(this)),
      transport(new ComboBox(this)),
      textB(new LineEdit(this, 1000)),
      m_platform(addRecords(ParamType::Platform, ParamRecords::blockOnly(RecordSize)))
{
    m_platform.setRequest(ParamRecords::Request::AllChannels);
    infoLabel->setText(LoadStringFromID(2094));
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 0, 10, 20);
    NetPageKit::addRows(page, this,
                        {{1494, enable}, {2096, textA}, {2097, number}, {2098, platformType}, {2099, transport},
                         {2100, textB}},
                        100, 250);
    page->addStretch();
    // The upper limit is the largest value of the record's unsigned 32-bit field.
    m_typed.number(number, LoadStringFromID(2097), 0, 4294967295LL);
    // Access switched on needs the server to reach: refused while its
    // address is empty, once the operator touched either.
    m_typed.add(textA, [this](const QString& text) {
        // A record that arrived switched on with an empty address does not, by itself, block
        // saving another field such as the number. Spaces alone count as empty.
        const bool touched = binder().changed(enable) || binder().changed(textA);
        return touched && enable->currentIndex() == 1 && text.trimmed().isEmpty()
                   ? TypedInput::emptyWhileOn(LoadStringFromID(2096), LoadStringFromID(2094))
                   : QString();
    }, true);

    using F = RecordBinder;
    // The names do not follow the record's order: textB holds the DeviceId text at byte 4, textA
    // the server's address at byte 40.
    NetPageKit::text(binder(), textB, F::block(m_platform, PlatformRecord::DeviceId));
    NetPageKit::text(binder(), textA, F::block(m_platform, PlatformRecord::Server));
    DecimalText::bind(binder(), number, F::block(m_platform, PlatformRecord::Number));
    binder().choice(platformType, F::block(m_platform, PlatformRecord::PlatformType));
    binder().choice(enable, F::block(m_platform, PlatformRecord::Enable));
    binder().choice(transport, F::block(m_platform, PlatformRecord::Transport));
}

void PlatformPage::OnInitDlg()
{
    NetPageKit::fillSwitch(enable);
    platformType->addItem(QStringLiteral("Platform"));
    platformType->setCurrentIndex(0);
    // The order is that of the record's values, 0 UDP and 1 TCP, so a new entry belongs at the
    // end.
    transport->addItems({QStringLiteral("UDP"), QStringLiteral("TCP")});
    transport->setCurrentIndex(0);
}

PageResult PlatformPage::checkBeforeSave()
{
    return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done;
}
