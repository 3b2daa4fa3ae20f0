/*
 * Builds a fixed-size pop-up of twelve buttons, four to a row, from one table of texts and icons.
 * A click hides the pop-up and emits the button's position in that table, not the number written
 * on it.
 */
#include "Widget_local_playback_layoutMenu.h"

#include <Model_IconProvider.h>

#include <QGridLayout>
#include <QToolButton>

Widget_local_playback_layoutMenu::Widget_local_playback_layoutMenu(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Widget_local_playback_layoutMenu"));
    setFixedSize(126, 91);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // The order here is the index reported: the button "6" emits 2. The loop's bound of 12 must
    // match the number of entries.
    static const struct {
        const char* text;
        const char* icon;
    } kButtons[] = {
        {"1", "mainview-fullscreen_2"}, {"4", "mainview-layout4_2"}, {"6", "mainview-layout6"},
        {"8", "mainview-layout8"},      {"9", "mainview-layout9"},   {"10", "mainview-layout10-1"},
        {"13", "mainview-layout13"},    {"16", "mainview-layout16"}, {"17", "mainview-layout17"},
        {"22", "mainview-layout22"},    {"25", "mainview-layout25"}, {"32", "mainview-layout32"},
    };
    for (int i = 0; i < 12; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("toolbutton"));
        b->setText(QLatin1String(kButtons[i].text));
        b->setIcon(QIcon(Model_IconProvider::GetByName(QLatin1String(kButtons[i].icon))));
        b->setIconSize(QSize(24, 24));
        // Index 5, the button "10", lands in row 1, column 1.
        grid->addWidget(b, i / 4, i % 4);
        // Hidden before the signal, so the pop-up is gone when the receivers change the layout.
        connect(b, &QToolButton::clicked, this, [this, i] {
            hide();
            emit currentIndexChanged(i);
        });
        m_buttons.append(b);
    }
    setWindowFlags(Qt::Popup);
}
