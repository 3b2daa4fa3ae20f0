// What the operator's mouse and keyboard do to a page's controls, so that a
// test changes a control the way an edit is reported (a change-signalling
// control posts PageEditedEvent only for the operator's own actions).
#pragma once

#include <QString>
#include <QVector>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QGroupBox;
class PageCopy;
class QLineEdit;
class RecScheduleBox;
class ScheduleBoard;

namespace pagetest {

// Picks the entry as from the open list.
void choose(QComboBox* box, int index);
// Picks the entry after the one shown, the first after the last.
void chooseNext(QComboBox* box);
// Clicks with the pointer over it (a check box reports only such clicks).
void click(QAbstractButton* button);
void click(QGroupBox* box);
// Clears the field and types the text.
void type(QLineEdit* field, const QString& text);
// Moves the slider with the pointer over it.
void slide(QAbstractSlider* slider, int value);
// Clicks a cell of a row of numbered buttons. The cell reports the edit on
// the press and the row beneath toggles the cell under the pointer, so the
// row's window is shown first for its laid-out size.
void pressCell(RecScheduleBox* row, int cell);
// Drags the left button over a week board from the middle of one half-hour
// cell to the middle of another (a click when they are the same).
void dragCells(ScheduleBoard* board, int day0, int half0, int day1, int half1);

// Opens a page's copy dialog with its button, checks the channels' boxes
// (0-based) and clicks OK; false when no dialog opened.
bool copyTo(QAbstractButton* copyButton, PageCopy& dialog, const QVector<int>& channels);

} // namespace pagetest
