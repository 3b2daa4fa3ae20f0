// The form the IP channel dialogs share: a label column of fixed width, the
// fields beside it, the protocol list the recorder offers and OK / Cancel
// at the bottom right.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <functional>

class PageQuestions;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace IpcDialogForm {

QLabel* label(const char* name, int text, QWidget* parent);

// Names a field and gives it the form's width.
void nameField(QWidget* w, const char* name);
template <class W>
W* field(W* w, const char* name)
{
    nameField(w, name);
    return w;
}

// The protocols the recorder offers, the first one chosen.
void fillProtocols(QComboBox* box, quint32 protocolMask, bool customProtocols, const QStringList& customNames);

// The form above the two buttons, as the dialog's layout.
void layOut(QWidget* dialog, QFormLayout* form, QPushButton* ok, QPushButton* cancel);

// The channels a typed address is held against: the page's whole list, the
// entry the dialog edits (-1: a free one) and an entry's name as the page's
// table shows it.
struct Channels
{
    QVector<QByteArray> list;
    int ownEntry = -1;
    std::function<QString(int entry)> name;
};

// OK's checks of the typed texts: each refusal names its field (and the
// channel that has the address), is told through the questions and puts
// the focus on the field; true when OK must stop. Two channels of one
// camera would fight over its streams.
bool refusedAddress(PageQuestions& questions, QLineEdit* address, const Channels& channels);
// A netmask is four numbers 0 to 255, never wrapped or filled in.
bool refusedNetmask(PageQuestions& questions, QLineEdit* netmask);

} // namespace IpcDialogForm
