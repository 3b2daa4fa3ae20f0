// The configuration dialog's status line: a word-wrapped label of as many
// rows as its height holds. A text that needs more rows shows what fits,
// its last row ending in an ellipsis, and the whole of it under the pointer
// (the dialog sets the tool tip); text() is always the whole text.
#pragma once

#include <QLabel>
#include <QStringList>

class StatusLine : public QLabel
{
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr) : QLabel(parent) {}

    // The rows of `text` in `font` at `width`, broken as a word-wrapped
    // label breaks them, at most `rows` of them: the last one shown ends in
    // an ellipsis when the text needs more.
    static QStringList shownRows(const QString& text, const QFont& font, int width, int rows);

protected:
    void paintEvent(QPaintEvent* event) override;
};
