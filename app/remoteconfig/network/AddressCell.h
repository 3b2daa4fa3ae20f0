// An IPv4 address of four octets in a table's cell, as AddressText shows
// and takes it. A new item's cell is blank for the operator to fill. The
// cell refuses nothing itself: its page refuses a text that is no address
// before a Save, with its own words, so store never guesses.
#pragma once

#include "AddressText.h"

#include <RecordTable.h>

class AddressCell : public CellCodec
{
public:
    explicit AddressCell(AddressText::Form form) : m_form(form) {}

    void show(QTableWidgetItem* cell, const FieldBytes& field, const RowPlace& place) override;
    void showNew(QTableWidgetItem* cell, const FieldBytes& field, const RowPlace& place) override;
    QVariant value(const QTableWidgetItem* cell) const override;
    void store(const QTableWidgetItem* cell, FieldBytes& field) override;
    bool editable() const override { return true; }
    // The address's four octets, a field of a byte each.
    QVector<RecordField> parts(const RecordField& field) const override;

private:
    AddressText::Form m_form;
};
