/*
 * Answers permission questions from records loaded once in the constructor. Each check first lets
 * a super user through, then reads a flag from the base record or from the device or channel
 * record matched by row id. A missing record means refusal, except for local playback. The object
 * owns its records, and the two del methods drop single ones as devices and channels disappear.
 */
#include "TQCurUserRight.h"
#include "TQChannelRight.h"
#include "TQChannelRightTable.h"
#include "TQDevice.h"
#include "TQDeviceRight.h"
#include "TQDeviceRightTable.h"
#include "TQUser.h"
#include "TQUserBaseRight.h"
#include "TQUserBaseRightTable.h"

// A null user is stored as an operator, the type refused user management, and loads no records, so
// the checks that need a record fail as well.
TQCurUserRight::TQCurUserRight(TQUser* user, QObject* parent)
    : QObject(parent)
    , m_userType(user ? int(user->Type) : int(TQUser::Operator))
{
    // A super user keeps m_baseRight null and both lists empty, so every check has to test
    // isSuperUser() before it looks for a record.
    if (!user || user->Type == TQUser::SuperUser)
        return;
    {
        // The block destroys this table object before the next one is constructed.
        TQUserBaseRightTable table;
        m_baseRight = table.getUserBaseRight(user);
    }
    {
        TQChannelRightTable table;
        m_channelRights = table.getChannelRights(user);
    }
    TQDeviceRightTable table;
    m_deviceRights = table.getDeviceRights(user);
}

TQCurUserRight::~TQCurUserRight()
{
    // Null for a super user or a null user, which never load it.
    if (m_baseRight) {
        m_baseRight->setParent(nullptr);
        delete m_baseRight;
    }
    while (!m_channelRights.isEmpty()) {
        // Taking the pointer out before the delete means the list never holds a freed record.
        TQChannelRight* r = m_channelRights.takeLast();
        r->setParent(nullptr);
        delete r;
    }
    while (!m_deviceRights.isEmpty()) {
        TQDeviceRight* r = m_deviceRights.takeLast();
        r->setParent(nullptr);
        delete r;
    }
}

bool TQCurUserRight::isSuperUser() const
{
    return m_userType == TQUser::SuperUser;
}

// Compares the type alone and needs no record, so a failed load does not change the answer.
bool TQCurUserRight::isPermissionAddUser() const
{
    return m_userType != TQUser::Operator;
}

bool TQCurUserRight::isPermissionDeleteUser() const
{
    return m_userType != TQUser::Operator;
}

// The pointer to member lets one test serve all the base flags: isPermissionLogOP() passes
// &TQUserBaseRight::LogOP, which is read from m_baseRight. Without a base record the answer is
// false.
bool TQCurUserRight::baseRight(bool TQUserBaseRight::*flag) const
{
    if (isSuperUser())
        return true;
    return m_baseRight && m_baseRight->*flag;
}

bool TQCurUserRight::isPermissionDevOP() const { return baseRight(&TQUserBaseRight::DeviceOP); }
bool TQCurUserRight::isPermissionGroupOP() const { return baseRight(&TQUserBaseRight::GroupOP); }
bool TQCurUserRight::isPermissionLogOP() const { return baseRight(&TQUserBaseRight::LogOP); }
bool TQCurUserRight::isPermissionEmapOP() const { return baseRight(&TQUserBaseRight::EmapOP); }
bool TQCurUserRight::isPermissionLocalRecordSchedule() const { return baseRight(&TQUserBaseRight::LocalRecordSchuOP); }
bool TQCurUserRight::isPermissionAlrmConfig() const { return baseRight(&TQUserBaseRight::AlarmConfig); }
bool TQCurUserRight::isPermissionGetReport() const { return baseRight(&TQUserBaseRight::GetReportOP); }

// Returns the first match, still owned by this object. Null does not mean refusal for a super
// user, whose list starts empty.
TQDeviceRight* TQCurUserRight::searchDevRight(const TQDevice* device) const
{
    if (!device)
        return nullptr;
    for (TQDeviceRight* r : m_deviceRights)
        if (r->DeviceID == device->ID)
            return r;
    return nullptr;
}

TQChannelRight* TQCurUserRight::searchChannleRight(const TQModel_Base* channel) const
{
    // The type is checked before the ID because objects of another type may carry the same number.
    if (!channel || channel->m_type != TQModel_Base::ChannelType)
        return nullptr;
    for (TQChannelRight* r : m_channelRights)
        if (r->GroupChannelID == channel->ID)
            return r;
    return nullptr;
}

bool TQCurUserRight::isPermissionDevConfig(const TQDevice* device) const
{
    if (isSuperUser())
        return true;
    const TQDeviceRight* r = searchDevRight(device);
    return r && r->DeviceConfig;
}

bool TQCurUserRight::isPermissionDevDualtalk(const TQDevice* device) const
{
    if (isSuperUser())
        return true;
    const TQDeviceRight* r = searchDevRight(device);
    return r && r->Dualtalk;
}

// whenNone decides only when a valid group channel has no record; an existing record's flag wins
// over it. A super user passes even with a null channel.
bool TQCurUserRight::channelRight(const TQModel_Base* channel, bool TQChannelRight::*flag, bool whenNone) const
{
    if (isSuperUser())
        return true;
    // Tested here as well as in the search, whose null result would otherwise turn a wrong object
    // into whenNone, which is true for local playback.
    if (!channel || channel->m_type != TQModel_Base::ChannelType)
        return false;
    const TQChannelRight* r = searchChannleRight(channel);
    return r ? r->*flag : whenNone;
}

bool TQCurUserRight::isPermissionChannelLiveview(const TQModel_Base* c) const
{
    return channelRight(c, &TQChannelRight::LiveView, false);
}
bool TQCurUserRight::isPermissionChannelPTZCtrl(const TQModel_Base* c) const
{
    return channelRight(c, &TQChannelRight::PTZControl, false);
}
bool TQCurUserRight::isPermissionChannelCapture(const TQModel_Base* c) const
{
    return channelRight(c, &TQChannelRight::Capture, false);
}
bool TQCurUserRight::isPermissionChannelRecord(const TQModel_Base* c) const
{
    return channelRight(c, &TQChannelRight::Record, false);
}
bool TQCurUserRight::isPermissionChannelPlayback(const TQModel_Base* c) const
{
    return channelRight(c, &TQChannelRight::Playback, false);
}
bool TQCurUserRight::isPermissionChannelDownRecord(const TQModel_Base* c) const
{
    return channelRight(c, &TQChannelRight::DownloadRecord, false);
}
bool TQCurUserRight::isPermissionChannelRemoteRecord(const TQModel_Base* c) const
{
    return channelRight(c, &TQChannelRight::RemoteRecord, false);
}
bool TQCurUserRight::isPermissionChannelLocalplayBack(const TQModel_Base* c) const
{
    // With no record this gives true where the other channel checks give false; a record with
    // LocalPlayBack off still refuses.
    return channelRight(c, &TQChannelRight::LocalPlayBack, true);
}

// The device must still exist, since its ID finds the record. Pointers obtained earlier from
// searchDevRight() for it become invalid.
void TQCurUserRight::deldevSRight(const TQDevice* device)
{
    if (TQDeviceRight* r = searchDevRight(device)) {
        m_deviceRights.removeOne(r);
        delete r;
    }
}

// Afterwards the channel counts as one without a record, so local playback is allowed and the
// other channel checks refuse a user who is not a super user.
void TQCurUserRight::delChannelRight(const TQModel_Base* channel)
{
    if (TQChannelRight* r = searchChannleRight(channel)) {
        m_channelRights.removeOne(r);
        delete r;
    }
}
