// The toolbar under the configuration dialog's pages: the status line, then
// Default, Refresh, Save All and Save. Each button sits alone in a box of
// its own size, so that hiding it for a page leaves the others where they
// are. The status line wraps a failure's reason onto a second line
// (StatusLine).
//
// The dialog owns the bar and wires its buttons; the bar only shows them as
// the page shown and the dialog's wait ask.
#pragma once

#include <QObject>

class QLabel;
class QPushButton;
class QWidget;

class DialogToolbar : public QObject
{
    Q_OBJECT
public:
    // narrow: the edition whose three wide buttons are narrower.
    DialogToolbar(bool narrow, QWidget* dialog);

    QWidget* widget() const { return m_bar; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QPushButton* refreshButton() const { return m_refreshButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* saveAllButton() const { return m_saveAllButton; }
    QPushButton* defaultButton() const { return m_defaultButton; }

    // The buttons page index offers; Default is set by the page only in the
    // edition that has it.
    void showFor(int index, bool defaultEdition);
    void showDefault() const;
    // No button takes input while the device is awaited; each keeps its own
    // state for afterwards.
    void setBusy(bool busy) const;

private:
    QWidget* m_bar;
    QLabel* m_statusLabel;
    QPushButton* m_refreshButton;
    QPushButton* m_saveButton;
    QPushButton* m_saveAllButton;
    QPushButton* m_defaultButton;
    QWidget* m_refreshBox;
    QWidget* m_saveBox;
    QWidget* m_saveAllBox;
    QWidget* m_defaultBox;
};
