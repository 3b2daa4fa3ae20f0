// What an analysis page's rules editor does for the page: the shown
// channel's rules loaded from its record and written back, the mouse over the
// preview, the rule chosen in the rule list, Clear and Delete, and the
// overlay. The region editor (perimeter and stationary object pages), the
// line editor (line crossing), the tripwire editor (lines and perimeters)
// and the area editor (object left and removed) are its kinds; tests drive
// each without a window.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>

class PreviewPainter;

class RuleEditor
{
public:
    static constexpr int Rules = 4;

    // What a mouse action asks of the page.
    enum Outcome {
        Nothing = 0,
        Redraw = 1,  // the overlay changed: draw the picture again
        Edited = 2,  // the rules changed: the page is edited
        Invalid = 4  // a region is no convex quadrilateral: say so
    };

    virtual ~RuleEditor() = default;

    // -1, or 0 on cameras: the value of an unset coordinate.
    virtual void setEmptyValue(int e) { m_empty = e; }
    int emptyValue() const { return m_empty; }
    void setViewSize(QSize size) { m_view = size; }
    // The page's rule type mask (bit k: rule k+1 of type 1) and its two bits
    // per rule (a direction or a kind), which drawing and editing read.
    void setRuleBits(int types, int bits)
    {
        m_types = types;
        m_bits = bits;
    }

    // The channel's rules from its record; selection, grab and drawing start
    // afresh.
    virtual void load(const QByteArray& record) = 0;
    virtual void writeBack(QByteArray& record) const = 0;

    virtual int press(QPoint p, int rule) = 0;
    virtual int move(QPoint p, int rule) = 0;
    virtual int release(int rule) = 0;
    virtual void chooseRule(int rule) = 0;
    virtual int clear(int rule) = 0;
    virtual int removeSelected(int rule) = 0;
    // Lets go of the rule's selection.
    virtual void unselect(int rule) = 0;
    // The rule's type changed in the type list: by default its selection
    // goes; an editor whose rules are of their type removes the rule.
    virtual void typeChanged(int rule) { unselect(rule); }

    // The rules; text items take slots from `slot` on.
    virtual void paint(PreviewPainter& painter, int& slot) const = 0;

    virtual bool complete(int k) const = 0;
    virtual int selected() const = 0;
    // The number label of a drawn rule, which a press selects it by; null
    // when it has none.
    virtual QRect labelBox(int k) const = 0;

protected:
    int m_empty = -1;
    QSize m_view{375, 300};
    int m_types = 0;
    int m_bits = 0;
};
