// The FTP firmware-upgrade dialog of one device, as its device session sees
// it: the session hands it the upgrade command of channel-information
// reports.
#pragma once

class TQFtpUpgradeDialog
{
public:
    virtual ~TQFtpUpgradeDialog() = default;
    virtual void updateDialog(int command) = 0;
};
