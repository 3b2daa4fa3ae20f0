// Functions of the C interface whose sessions this build does not have yet:
// each answers with the interface's failure value (false, 0 or a null handle)
// and touches nothing. A family moves out of this file when its session lands.
#include "TQNet.h"

// LAN search and settings of found devices.
void TQNetSearchDev(const TQNetSearchParam* param)
{
    // No search runs, so its end is all there is to report.
    if (param && param->callback)
        param->callback(nullptr, param->userParam);
}
bool TQNetSetNewDevInfo(const _NewNetMDevInfoReq_*) { return false; }
bool TQNetSetDevInfo(const void*) { return false; }

// HTTP requests.
void TQNetHttpReqDev(const TQNetHttpReq*) {}
CIDConnection* TQNetHttpReqDevStart(const TQNetHttpReqEx*) { return nullptr; }
void TQNetHttpReqDevStop(CIDConnection**) {}
