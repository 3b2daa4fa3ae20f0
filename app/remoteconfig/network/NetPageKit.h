// What the network pages share besides addresses and numbers: their column
// under the caption, their row labels, the off/on switch list (texts 1493
// and 1494 for 0 and 1), text fields that take at most their record field
// less the NUL, and the question by which a Save is refused.
#pragma once

#include <RecordBinder.h>

#include <initializer_list>

class LineEdit;
class PageQuestions;
class QComboBox;
class QLabel;
class QVBoxLayout;
class QWidget;

class NetPageKit
{
public:
    static QLabel* label(QWidget* parent, int text, int width = 120, int height = 23);
    // The page's column of rows: a gap of 10, the label, 10, the control at
    // its width, a stretch; 10 between the rows.
    struct Row
    {
        int text;
        QWidget* control;
    };
    static void addRows(QVBoxLayout* page, QWidget* parent, std::initializer_list<Row> rows, int labelWidth,
                        int controlWidth);
    // The page's own column: margin on every side, no spacing, `above`,
    // the caption, `below` (gaps of 0 left out); the page's rows follow.
    static QVBoxLayout* captionColumn(QWidget* page, QLabel* caption, int margin, int above, int below);
    static void fillSwitch(QComboBox* list);
    // Binds a text field of width bytes and limits typing to width - 1
    // bytes, the writer's own bound.
    static RecordBinder::Binding& text(RecordBinder& binder, LineEdit* field, RecordBinder::Field bytes);
    // Text `text` told through the page's questions under title `title`.
    static void refuse(PageQuestions& questions, int text, int title);
};
