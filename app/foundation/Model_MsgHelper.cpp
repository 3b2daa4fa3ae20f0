/*
 * Turns texts into toasts: both stream operators and setMsg() end in Popup(), which builds, fills,
 * places and shows one. Msg() takes the service from the locator and may give null, which the
 * pointer form of << passes through without showing anything.
 */
#include "Model_MsgHelper.h"

#include "Model_ServiceLocator.h"
#include "Widget_Popup.h"

#include <QGuiApplication>
#include <QScreen>

Model_MsgHelper::Model_MsgHelper(QObject* parent)
    : QObject(parent)
{
}

Widget_Popup* Model_MsgHelper::Popup(const QString& text, int kind, int msec)
{
    if (text.isEmpty())
        return nullptr;
    auto* toast = new Widget_Popup(nullptr, msec);
    // setText() decides whether the kind accepts the text; a refused toast is deleted before it
    // was ever shown.
    if (!toast->setText(text, kind)) {
        delete toast;
        return nullptr;
    }
    // Relays the toast's signal, so listeners connect once to this service and not to each toast.
    connect(toast, &Widget_Popup::openVideoRequest, this, &Model_MsgHelper::openVideoRequest);
    // Only the size of the available area counts, not its origin.
    QRect area;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // An area of 1920 by 1040 and a toast of 300 by 100 give x 1620 and y 939.
    toast->move(area.width() - toast->width(), area.height() - toast->height() - 1);
    toast->show();
    return toast;
}

Model_MsgHelper& Model_MsgHelper::operator<<(const QString& text)
{
    Popup(text, 0, 3000);
    return *this;
}

void Model_MsgHelper::setMsg(const QString& text, int msec)
{
    Popup(text, 0, msec);
}

void Model_MsgHelper::WriteLine(const QString& text)
{
    emit writeLineRequest(text);
}

Model_MsgHelper* Msg()
{
    return Model_ServiceLocator::getMsgHelper();
}

Model_MsgHelper* operator<<(Model_MsgHelper* helper, const QString& text)
{
    if (helper)
        *helper << text;
    return helper;
}
