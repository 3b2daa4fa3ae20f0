/*
 * Edits the custom protocols, a fixed number of equal items in one record set. One set of controls
 * serves them all: channelRows names the items for the selector, and the bindings are made per
 * item. Each protocol has a main and a sub stream with type, port and path; OnClickSubStream locks
 * the sub stream's fields while its box is unticked. It runs at start, on a click and after each
 * fill, so the locks follow the box however it was set.
 */
#include "ProtocolPage.h"

#include "DecimalText.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Puts one or two widgets side by side, pushed to the left by the stretch; right may be null. The
// layout comes back without a parent, so the caller must add it to another layout, which then owns
// it.
QHBoxLayout* protocolPair(QWidget* left, QWidget* right)
{
    auto* pair = new QHBoxLayout;
    pair->setSpacing(10);
    pair->addWidget(left);
    if (right)
        pair->addWidget(right);
    pair->addStretch();
    return pair;
}

} // namespace

ProtocolPage::ProtocolPage(QWidget* parent)
    : RecordPage(parent),
      selector(new ComboBox(this)),
      name(new LineEdit(this, 1000)),
      subStream(new CheckBox(this)),
      mainType(new ComboBox(this)),
      subType(new ComboBox(this)),
      mainPort(new LineEdit(this, 1000)),
      subPort(new LineEdit(this, 1000)),
      mainPath(new LineEdit(this, 1000)),
      subPath(new LineEdit(this, 1000)),
      help(new QLabel(this)),
      m_protocols(addRecords(ParamType::CustomProtocol, ParamRecords::fixed(ItemSize, Protocols)))
{
    m_protocols.setWholeSlots(true);
    infoLabel->setText(LoadStringFromID(2208));
    selector->setFixedSize(310, 23);
    name->setFixedSize(310, 23);
    auto* mainLabel = new QLabel(LoadStringFromID(2207), this);
    mainLabel->setFixedSize(150, 23);
    subStream->setText(LoadStringFromID(2209));
    // The casts give the braced list one element type; without them the loop would not compile, as
    // the controls are of different classes.
    for (QWidget* w : {static_cast<QWidget*>(subStream), static_cast<QWidget*>(mainType),
                       static_cast<QWidget*>(subType), static_cast<QWidget*>(mainPort), static_cast<QWidget*>(subPort),
                       static_cast<QWidget*>(mainPath), static_cast<QWidget*>(subPath)})
        w->setFixedSize(150, 23);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    const int labels[] = {2201, 2202, 2203, 2204, 2205, 2206};
    for (int r = 0; r < 6; ++r)
        grid->addWidget(NetPageKit::label(this, labels[r], 100, 23), r, 0);
    grid->addWidget(selector, 0, 1);
    grid->addWidget(name, 1, 1);
    // The caption of the main column stands beside the sub stream's box, so this line heads the
    // pairs of types, ports and paths below it.
    grid->addLayout(protocolPair(mainLabel, subStream), 2, 1);
    grid->addLayout(protocolPair(mainType, subType), 3, 1);
    grid->addLayout(protocolPair(mainPort, subPort), 4, 1);
    grid->addLayout(protocolPair(mainPath, subPath), 5, 1);
    help->setText(QCoreApplication::translate("ProtocolPage", "Example:[Type]://[IP Address]:[port]:[Resource Path]\n")
                  + QCoreApplication::translate("ProtocolPage", "rtsp://192.168.1.64:554:/stream1\n"));
    auto* across = new QHBoxLayout;
    across->addSpacing(40);
    across->addLayout(grid);
    across->addStretch();
    auto* helpRow = new QHBoxLayout;
    helpRow->addSpacing(40);
    helpRow->addWidget(help);
    helpRow->addStretch();
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 12, 0, 30);
    page->addLayout(across);
    page->addSpacing(20);
    page->addLayout(helpRow);
    page->addStretch();

    using F = RecordBinder;
    namespace R = CustomProtocolRecord;
    NetPageKit::text(binder(), name, F::item(m_protocols, R::Name));
    binder().check(subStream, F::item(m_protocols, R::SubStream));
    DecimalText::bind(binder(), mainPort, F::item(m_protocols, R::MainPort));
    binder().choice(mainType, F::item(m_protocols, R::MainType));
    NetPageKit::text(binder(), mainPath, F::item(m_protocols, R::MainPath));
    DecimalText::bind(binder(), subPort, F::item(m_protocols, R::SubPort));
    binder().choice(subType, F::item(m_protocols, R::SubType));
    NetPageKit::text(binder(), subPath, F::item(m_protocols, R::SubPath));

    const QString port = LoadStringFromID(2205);
    // Both ports share the caption 2205, so the stream's name is added in brackets to tell which
    // of the two a refusal means. 0 is allowed.
    m_typed.number(mainPort, TypedInput::fieldName(port) + QStringLiteral(" (") + LoadStringFromID(2207) + ')', 0, 65535);
    m_typed.number(subPort, TypedInput::fieldName(port) + QStringLiteral(" (") + LoadStringFromID(2209) + ')', 0, 65535);

    setChannelChoice(selector, ChannelRows::Form::Numbered);
    // The clicked signal comes from the operator only, not from setChecked, so a box ticked by the
    // program needs the call in recordsShown.
    connect(subStream, &QCheckBox::clicked, this, &ProtocolPage::OnClickSubStream);
}

void ProtocolPage::OnInitDlg()
{
    // Each type list has a single entry, with the data 0.
    mainType->addItem(LoadStringFromID(2211), 0);
    subType->addItem(LoadStringFromID(2211), 0);
    mainPath->setAlignment(Qt::AlignLeft);
    subPath->setAlignment(Qt::AlignLeft);
    rebuildChannelRows();
    // Called after the rows are built so that the sub stream's fields start out matching the box
    // even before a record is shown.
    OnClickSubStream();
}

QVector<ChannelRow> ProtocolPage::channelRows() const
{
    QVector<ChannelRow> rows;
    // The shown number counts from 1 while the row keeps the index from 0: the first protocol
    // reads 1 and is item 0.
    for (int n = 0; n < Protocols; ++n)
        rows.append({LoadStringFromID(2210) + QString::number(n + 1), n, true});
    return rows;
}

void ProtocolPage::recordsShown()
{
    OnClickSubStream();
}

bool ProtocolPage::refuseChannel(const ChannelRow& row)
{
    // The base class is asked first; the typed ports are checked only when it does not refuse.
    return RecordPage::refuseChannel(row) || m_typed.refused(binder());
}

void ProtocolPage::OnClickSubStream()
{
    // Only the enabled state changes. Type, port and path keep their contents, so ticking the box
    // again brings them back as they were.
    const bool on = subStream->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(subType), static_cast<QWidget*>(subPort), static_cast<QWidget*>(subPath)})
        w->setEnabled(on);
}
