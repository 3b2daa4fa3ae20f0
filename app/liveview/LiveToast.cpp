/*
 * Hands a toast to the installed sink, or without one to the message helper; when there is
 * neither, the toast is dropped silently.
 */
#include "LiveToast.h"

#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>

namespace LiveToast {

namespace {

Sink& sink()
{
    static Sink s;
    return s;
}

} // namespace

void show(const QString& text, int kind, int ms)
{
    if (sink()) {
        sink()(text, kind, ms);
        return;
    }
    if (Model_MsgHelper* msg = Model_ServiceLocator::getMsgHelper())
        msg->Popup(text, kind, ms);
}

void setSink(Sink s)
{
    sink() = std::move(s);
}

} // namespace LiveToast
