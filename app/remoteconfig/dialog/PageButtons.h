// The left side of the configuration dialog: the section tree in its scroll
// area, with a button for each page the device gets, placed, captioned and
// shown as the page catalogue's plan says. A section header opens and closes
// its list; one page button at a time is checked. A recorder with IP
// channels offers some pages only when a connected channel has their
// ability bits.
//
// The dialog owns the buttons and is told of each click on a page button;
// showing the page is its work.
#pragma once

#include "RemotePageCatalog.h"

#include <QObject>

class ListTreeWidget;
class QPushButton;
class QScrollArea;
class QWidget;
class TQDevice;
struct RemoteDeviceFacts;

class PageButtons : public QObject
{
    Q_OBJECT
public:
    static constexpr int PageCount = RemotePageCatalog::PageCount;

    // The scroll area is a child of dialog; so are the page buttons the
    // plan does not place.
    explicit PageButtons(QWidget* dialog);

    QScrollArea* area() const { return m_area; }
    ListTreeWidget* tree() const { return m_tree; }
    QPushButton* button(int index) const;

    // Builds the tree for the device.
    void build(const RemoteDeviceFacts& facts);
    // Opens a section's list, unless it is open.
    void openSection(int section);
    // Checks button and unchecks every other (all of them for null).
    void checkOnly(QPushButton* button);
    // Whether the device offers page index: false on a recorder with IP
    // channels where no connected channel has the page's ability bits; the
    // page's button is then unchecked and the operator told.
    bool offers(int index, TQDevice* device, const RemoteDeviceFacts& facts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A page button was clicked (20 and 21, which have no page, are not
    // wired).
    void pageClicked(int index, QPushButton* button);

private:
    void place(QPushButton* button, const QString& caption, int section);
    void toggleSection(int section);
    // Gives the tree, its lists and buttons the width the area shows.
    void followViewport();

    QWidget* m_dialog;
    QScrollArea* m_area;
    ListTreeWidget* m_tree;
    QPushButton* m_buttons[PageCount] = {};
    // The tree width the captions were last fitted to.
    int m_fittedTo = -1;
};
