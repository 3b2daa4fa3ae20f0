/*
 * Layout and field helpers that the network pages call while they are being built. A page first
 * gets its column from captionColumn and then hands it to addRows, which makes the labels through
 * label and appends one line per control. The remaining helpers fill a switch list, bind a
 * length-limited text and tell a refusal.
 */
#include "NetPageKit.h"

#include <ChangeControls.h>
#include <CXmlLanguage.h>
#include <LabelWidth.h>
#include <PageQuestions.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

QLabel* NetPageKit::label(QWidget* parent, int text, int width, int height)
{
    auto* l = new QLabel(LoadStringFromID(text), parent);
    l->setFixedSize(width, height);
    return l;
}

void NetPageKit::addRows(QVBoxLayout* page, QWidget* parent, std::initializer_list<Row> rows, int labelWidth,
                         int controlWidth)
{
    // The labels share one width, the widest text's where it passes the
    // page's: a long label ("Recording on Start:") is not cut.
    QVector<QLabel*> labels;
    // The first pass only finds the common width: starting at 100, texts needing 80, 130 and 110
    // end at 130. Labels made before the widest one are still too narrow, so the second pass sets
    // them all again.
    for (const Row& r : rows) {
        labels.append(label(parent, r.text, labelWidth, 23));
        labelWidth = std::max(labelWidth, LabelWidth::of(labels.back()));
    }
    bool first = true;
    int k = 0;
    for (const Row& r : rows) {
        r.control->setFixedSize(controlWidth, 23);
        labels[k]->setFixedWidth(labelWidth);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addSpacing(10);
        row->addWidget(labels[k++]);
        row->addSpacing(10);
        row->addWidget(r.control);
        row->addStretch();
        // The gap goes before each row but the first, so none trails the last row.
        if (!first)
            page->addSpacing(10);
        first = false;
        page->addLayout(row);
    }
}

QVBoxLayout* NetPageKit::captionColumn(QWidget* page, QLabel* caption, int margin, int above, int below)
{
    // Constructing the layout on the page installs it there, so the page must not have a layout
    // yet.
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    if (above > 0)
        column->addSpacing(above);
    column->addWidget(caption);
    if (below > 0)
        column->addSpacing(below);
    return column;
}

// Entries are appended without clearing, so call it once per list, while it is empty.
void NetPageKit::fillSwitch(QComboBox* list)
{
    list->addItem(LoadStringFromID(1493));
    list->addItem(LoadStringFromID(1494));
    list->setCurrentIndex(0);
}

RecordBinder::Binding& NetPageKit::text(RecordBinder& binder, LineEdit* field, RecordBinder::Field bytes)
{
    // Keeps a byte for the NUL: a 36-byte field takes 35.
    field->setMax(bytes.width - 1);
    return binder.text(field, bytes);
}

// This only tells the user; the caller must itself return Failed to stop the Save.
void NetPageKit::refuse(PageQuestions& questions, int text, int title)
{
    questions.tell(LoadStringFromID(text), LoadStringFromID(title));
}
