/*
 * Builds the report box from a scrolling label above an OK button and runs it modally, so the
 * caller waits until the frame ends.
 */
#include "DeviceListNotice.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Widget_DialogBase.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

void DeviceListNotice::tell(const QString& title, const QString& text)
{
    auto* content = new Widget_DialogBase;
    content->setObjectName(QStringLiteral("DeviceListNotice"));
    content->setMinimumWidth(460);
    auto* layout = new QVBoxLayout(content);
    auto* label = new QLabel(text);
    // Names and addresses from the imported file can stand in the text; as plain text, any markup
    // in them is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long list of refused entries scrolls instead of growing the box
    // past the screen.
    auto* scroll = new QScrollArea;
    // Lets the label follow the width of the scroll area, so that long lines wrap and only the
    // height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(400);
    scroll->setWidget(label);
    layout->addWidget(scroll);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(LoadStringFromID(1495));
    ok->setObjectName(QStringLiteral("pushbutton"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // The button ends nothing itself: it emits the content's doneRequest with ResultAccepted.
    QObject::connect(ok, &QPushButton::clicked, content,
                     [content] { emit content->doneRequest(ResultAccepted, nullptr); });
    Dialog_Base frame(content, title);
    frame.raise();
    frame.activateWindow();
    ok->setFocus();
    frame.exec();
}
