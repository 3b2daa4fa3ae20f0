/*
 * Shows one recorder record as rows of lists and text fields, each bound to its own bytes. The
 * constructor creates the rows and the bindings, while OnInitDlg fills the lists whose positions
 * stand for the stored values. The number's range is registered with m_typed, which the Save check
 * consults.
 */
#include "MvrPage.h"

#include "DecimalText.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>

#include <QLabel>
#include <QVBoxLayout>

MvrPage::MvrPage(QWidget* parent)
    : RecordPage(parent),
      switches{new ComboBox(this), new ComboBox(this), new ComboBox(this)},
      source(new ComboBox(this)),
      text(new LineEdit(this, 1000)),
      step(new ComboBox(this)),
      number(new LineEdit(this, 1000)),
      m_mvr(addRecords(ParamType::Mvr, ParamRecords::blockOnly(RecordSize)))
{
    m_mvr.setRequest(ParamRecords::Request::AllChannels);
    infoLabel->setText(LoadStringFromID(2101));
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 0, 10, 20);
    NetPageKit::addRows(page, this,
                        {{2102, switches[0]}, {2103, switches[1]}, {2104, switches[2]}, {2105, source},
                         {2106, text}, {2107, step}, {2108, number}},
                        100, 150);
    page->addStretch();

    using F = RecordBinder;
    // The switches are neighbouring bytes: k = 0, 1, 2 gives bytes 4, 5 and 6, just before the
    // speed source at 7.
    for (int k = 0; k < 3; ++k)
        binder().choice(switches[size_t(k)], F::block(m_mvr, MvrRecord::Switches[k]));
    binder().choice(source, F::block(m_mvr, MvrRecord::SpeedSource));
    NetPageKit::text(binder(), text, F::block(m_mvr, MvrRecord::Vehicle));
    DecimalText::bind(binder(), number, F::block(m_mvr, MvrRecord::Number));
    binder().choice(step, F::block(m_mvr, MvrRecord::Step));
    // The upper bound is the largest value the record's u32 holds; it needs the LL type because it
    // does not fit an int.
    m_typed.number(number, LoadStringFromID(2108), 0, 4294967295LL);
}

void MvrPage::OnInitDlg()
{
    for (ComboBox* s : switches)
        NetPageKit::fillSwitch(s);
    source->addItems({QStringLiteral("GPS"), QStringLiteral("Sensor")});
    source->setCurrentIndex(0);
    // The order matters, not the text numbers: an entry's position is the step value, so 2109
    // stands for 6 and 1519 for 8.
    for (int t : {1493, 1512, 1515, 1516, 1517, 1518, 2109, 2110, 1519})
        step->addItem(LoadStringFromID(t));
    step->setCurrentIndex(0);
}
