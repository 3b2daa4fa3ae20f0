/*
 * Collects the groups in use, asks the operator if there are any, then logs the user off and
 * closes their channels.
 */
#include "ShellUserSwitch.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Dialog_Base.h>
#include <Model_ServiceLocator.h>
#include <ResultType.h>
#include <TQGroupsModel.h>
#include <TQLog.h>
#include <Widget_ConfirmBox.h>

bool ShellUserSwitch::leaveCurrentUser()
{
    QList<TQGroup*> inUse;
    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
    // Without a groups model or a distributor the list stays empty, so the switch goes ahead
    // unasked.
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups(); groups && hub) {
        for (TQGroup* group : groups->toList())
            if (hub->groupIsInUse(group))
                inUse << group;
    }
    if (!inUse.isEmpty()) {
        Dialog_Base question(new Widget_ConfirmBox(LoadStringFromID(543), nullptr, false), LoadStringFromID(1630));
        question.activateWindow();
        // Any answer but Yes returns before anything is logged or closed.
        if (question.exec() != ResultYes)
            return false;
    }
    TQLog::UserLogoff();
    for (TQGroup* group : inUse)
        hub->closeAllChannel(group);
    return true;
}
