// What the operator's mouse and keyboard do to a page's controls, so that a
// test changes a control the way an edit is reported (a change-signalling
// control posts PageEditedEvent only for the operator's own actions).
#pragma once

#include <QString>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace pagetest {

// Picks the entry as from the open list.
void choose(QComboBox* box, int index);
// Clicks with the pointer over it (a check box reports only such clicks).
void click(QAbstractButton* button);
void click(QGroupBox* box);
// Clears the field and types the text.
void type(QLineEdit* field, const QString& text);
// Moves the slider with the pointer over it.
void slide(QAbstractSlider* slider, int value);

} // namespace pagetest
