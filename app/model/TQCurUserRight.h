// The rights of the logged-in user, read once when the user logs in and then
// kept in step with the devices and group channels added or deleted while
// it stays logged in. A super user passes every check without rows. Every
// check is a scan of a short list in memory, cheap enough while painting.
#pragma once

#include <QList>
#include <QObject>

class TQChannelRight;
class TQDevice;
class TQDeviceRight;
class TQModel_Base;
class TQUser;
class TQUserBaseRight;

class TQCurUserRight : public QObject
{
    Q_OBJECT
public:
    // Loads the user's base, channel and device rights unless it is a super
    // user. The user's type is kept: the current user and this object are
    // replaced together.
    TQCurUserRight(TQUser* user, QObject* parent = nullptr);
    ~TQCurUserRight() override;

    bool isPermissionAddUser() const;    // false for an operator only
    bool isPermissionDeleteUser() const; // false for an operator only
    bool isSuperUser() const;

    bool isPermissionDevOP() const;
    bool isPermissionGroupOP() const;
    bool isPermissionLogOP() const;
    bool isPermissionEmapOP() const;
    bool isPermissionLocalRecordSchedule() const;
    bool isPermissionAlrmConfig() const;
    bool isPermissionGetReport() const;

    bool isPermissionDevConfig(const TQDevice* device) const;
    bool isPermissionDevDualtalk(const TQDevice* device) const;

    // The channel is a group channel (a TQGroupChannel, object type 2);
    // another object is refused.
    bool isPermissionChannelLiveview(const TQModel_Base* channel) const;
    bool isPermissionChannelPTZCtrl(const TQModel_Base* channel) const;
    bool isPermissionChannelCapture(const TQModel_Base* channel) const;
    bool isPermissionChannelRecord(const TQModel_Base* channel) const;
    bool isPermissionChannelPlayback(const TQModel_Base* channel) const;
    bool isPermissionChannelDownRecord(const TQModel_Base* channel) const;
    bool isPermissionChannelRemoteRecord(const TQModel_Base* channel) const;
    // Allowed also when no right for the channel is held.
    bool isPermissionChannelLocalplayBack(const TQModel_Base* channel) const;

    TQDeviceRight* searchDevRight(const TQDevice* device) const;
    TQChannelRight* searchChannleRight(const TQModel_Base* channel) const;

    // The held lists, for appending the full rights of an administrator on a
    // device or channel it has just added; appended records belong to this
    // object.
    QList<TQDeviceRight*>& getdevSRight() { return m_deviceRights; }
    QList<TQChannelRight*>& getchannlesRight() { return m_channelRights; }

    // Drops the held right on a deleted device or channel.
    void deldevSRight(const TQDevice* device);
    void delChannelRight(const TQModel_Base* channel);

private:
    bool baseRight(bool TQUserBaseRight::*flag) const;
    bool channelRight(const TQModel_Base* channel, bool TQChannelRight::*flag, bool whenNone) const;

    QList<TQChannelRight*> m_channelRights;
    QList<TQDeviceRight*> m_deviceRights;
    TQUserBaseRight* m_baseRight = nullptr;
    int m_userType;
};
