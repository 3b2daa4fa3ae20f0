// The layout the older recorders' stream pages share: the heading, the
// channel row with its copy button, and a group box of labelled lists.
#pragma once

#include <QString>
#include <QVector>

class ParamDlg;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

namespace StreamPageLayout {

QLabel* label(const QString& text, QWidget* parent, int width = 110);
// 22 px, the channel label (text 1489), the channel list, 40 px, the copy
// button; lists and button 140 x 23.
QLayout* channelRow(QWidget* page, QComboBox* channels, QPushButton* copy);
// The group's form of rows (vertical spacing 10) behind a 10 px indent.
QFormLayout* groupForm(QGroupBox* group);
// A row of the form: its label (text n) and its list, 140 x 23.
void addRow(QFormLayout* form, int text, QComboBox* box);
// The page's column: 6 px, the heading, `space`, the rows 10 px apart, 10
// px, the group, the rest empty.
void column(ParamDlg* page, int space, const QVector<QLayout*>& rows, QGroupBox* group);

} // namespace StreamPageLayout
