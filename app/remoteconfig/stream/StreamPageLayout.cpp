/*
 * Builds the fixed-size frame of a stream page out of nested Qt layouts. A page asks for its
 * channel row and its group form, fills the form row by row, and finally passes both to column(),
 * which installs the outermost layout on the page.
 */
#include "StreamPageLayout.h"

#include <CXmlLanguage.h>
#include <ParamDlg.h>

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace StreamPageLayout {

QLabel* label(const QString& text, QWidget* parent, int width)
{
    auto* l = new QLabel(text, parent);
    l->setFixedSize(width, 23);
    return l;
}

QLayout* channelRow(QWidget* page, QComboBox* channels, QPushButton* copy)
{
    channels->setFixedSize(140, 23);
    copy->setFixedSize(140, 23);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(22);
    row->addWidget(label(LoadStringFromID(1489), page));
    row->addWidget(channels);
    row->addSpacing(40);
    row->addWidget(copy);
    row->addStretch();
    return row;
}

QFormLayout* groupForm(QGroupBox* group)
{
    auto* form = new QFormLayout;
    form->setContentsMargins(8, 8, 8, 8);
    // setSpacing() sets both directions at once, so the vertical 10 has to come after it.
    form->setSpacing(0);
    form->setHorizontalSpacing(0);
    form->setVerticalSpacing(10);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(0);
    row->addSpacing(10);
    row->addLayout(form);
    // The stretch takes the spare width, so the form stays at the left instead of spreading over
    // the group.
    row->addStretch();
    return form;
}

void addRow(QFormLayout* form, int text, QComboBox* box)
{
    box->setFixedSize(140, 23);
    // The label takes the list's own parent, so the list must already be a child of the group.
    form->addRow(label(LoadStringFromID(text), box->parentWidget()), box);
}

void column(ParamDlg* page, int space, const QVector<QLayout*>& rows, QGroupBox* group)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    column->addSpacing(6);
    column->addWidget(page->infoLabel);
    column->addSpacing(space);
    // The gap goes before each row but the first, because `space` already separates that one from
    // the heading.
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addSpacing(10);
        column->addLayout(rows[i]);
    }
    column->addSpacing(10);
    column->addWidget(group);
    column->addStretch();
}

} // namespace StreamPageLayout
