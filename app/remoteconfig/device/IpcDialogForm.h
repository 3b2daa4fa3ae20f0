// The form the IP channel dialogs share: a label column of fixed width, the
// fields beside it, the protocol list the recorder offers and OK / Cancel
// at the bottom right.
#pragma once

#include <QStringList>
#include <QtGlobal>

class QComboBox;
class QFormLayout;
class QLabel;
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

} // namespace IpcDialogForm
