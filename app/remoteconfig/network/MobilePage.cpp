/*
 * Builds a three-row form and ties each field to its place in the mobile record, so that reading
 * and saving go through the binder rather than through code here. The constructor lays out the
 * rows, registers the port's range and makes the bindings; OnInitDlg then locks the port for some
 * editions. Before a Save, checkBeforeSave looks at the user name first and at the typed port
 * second.
 */
#include "MobilePage.h"

#include "DecimalText.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MobilePage::MobilePage(QWidget* parent)
    : RecordPage(parent),
      user(new LineEdit(this, 16)),
      password(new LineEdit(this, 16)),
      port(new LineEdit(this, 1000)),
      m_mobile(addRecords(ParamType::Mobile, ParamRecords::blockOnly(RecordSize)))
{
    infoLabel->setText(LoadStringFromID(310));
    password->setEchoMode(QLineEdit::Password);
    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout;
    form->setContentsMargins(8, 8, 8, 8);
    form->setHorizontalSpacing(0);
    form->setVerticalSpacing(15);
    const int texts[] = {311, 312, 313};
    LineEdit* fields[] = {user, password, port};
    for (int r = 0; r < 3; ++r) {
        fields[r]->setFixedSize(160, 23);
        QLabel* label = NetPageKit::label(box, texts[r], 110, 23);
        form->addRow(label, fields[r]);
        // The port's range is registered inside the loop because a refusal names the field by its
        // row label, which exists only here.
        if (fields[r] == port)
            m_typed.number(port, label->text(), 1, 65535);
    }
    auto* inBox = new QHBoxLayout(box);
    inBox->addSpacing(10);
    inBox->addLayout(form);
    inBox->addStretch();
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 12, 0, 60);
    page->addWidget(box);
    page->addStretch();

    using F = RecordBinder;
    binder().text(user, F::block(m_mobile, MobileRecord::User));
    binder().text(password, F::block(m_mobile, MobileRecord::Password));
    DecimalText::bind(binder(), port, F::block(m_mobile, MobileRecord::Port));
}

void MobilePage::OnInitDlg()
{
    const Editions e = facts().editions;
    if (e.tivok || e.qelu)
        port->setEnabled(false);
}

PageResult MobilePage::checkBeforeSave()
{
    // The text is not trimmed, so a single space passes. An empty name returns at once, so the
    // port is not checked until a name is there.
    if (user->text().isEmpty()) {
        NetPageKit::refuse(questions(), 314, 1631);
        user->setFocus(Qt::OtherFocusReason);
        return PageResult::Failed;
    }
    return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done;
}
