// The section tree of the configuration dialog: ten section headers, each
// above a collapsible list that PageButtons fills with page buttons. Only
// the container: PageButtons places the buttons and opens and closes the
// lists.
#pragma once

#include <QWidget>

class QPushButton;
class QVBoxLayout;

class ListTreeWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Sections = 10;

    explicit ListTreeWidget(QWidget* parent = nullptr);

    // Shows or hides a section's header and list; other sections are ignored.
    void setButtonAndWidgetvisable(int section, bool visible);
    void listButtonSetFont(const QFont& font);
    void listButtonSetIcon(const QSize& size);
    void listButtonSetFixedHeight(int height);
    void listButtonSetObjectName(const QString& name);
    void listWidgetSetObjectName(const QString& name);
    void listWidgetSetFixedSize(int section, int width, int height);
    // Each header's caption, beside its icon, made to fit a header `width`
    // pixels wide.
    void fitCaptions(int width);
    // A button's caption (beside its icon) made to fit `width` pixels: a
    // smaller font where its own does not.
    static void fitCaption(QPushButton* button, int width);

    QPushButton* sectionButtons[Sections];
    QWidget* sectionLists[Sections];
    QVBoxLayout* sectionLayouts[Sections];
};
