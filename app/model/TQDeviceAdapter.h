// What a device session uses of the SDK adapter. A seam with one part
// (TQSeam<TQDeviceAdapter>::one()) whose own bodies are the real adapter
// calls; tests add a fake that posts the adapter's events itself. A device
// takes the seam's adapter when it is made and keeps it.
#pragma once

#include <cstdint>

struct LoginRsp;
struct QTQNetConnectionParamEx;
struct TQNetQueryParamParam;
struct TQNetQueryParamParamEx;
struct TQNetQueryTemporaryParamParam;
struct TQNetSetParamParam;
struct QTQUserParam;
struct _NewNetMDevInfoReq_;
struct _TQ_DUALTALk_;
struct QTQNetRemoteTestParam;
struct QTQNetRemoteUpgradeParam;
struct QTQNetQueryLogParam;
class QObject;

// What the calling thread's last request to a device came to, so that a
// failure can say why.
struct TQRequestOutcome
{
    enum Kind {
        None,     // no request since the last reading
        Answered, // ack is the device's code: 0 accepted, else its refusal
        NotSent,  // the session was not logged in
        TimedOut, // no answer within the time-out
        Lost,     // the session ended while the request waited
    };
    Kind kind = None;
    unsigned ack = 0;
};

class TQDeviceAdapter
{
public:
    virtual ~TQDeviceAdapter() = default;

    // A connection handle or null; status and reports then arrive as events
    // 1000 and 1006 to the record's receiver.
    virtual void* ConnectionStartEx(int kind, QTQNetConnectionParamEx* param);
    // Stops the connection and joins its network thread: nothing is posted
    // to the receiver once it returns.
    virtual void ConnectionStop(void* handle);
    // 0 when the login reply was copied, 1 otherwise.
    virtual int GetDevInfo(void* handle, LoginRsp* reply, int length);
    virtual void AlarmSubscribe(void* handle, int on);
    virtual void SimpleCmd(void* handle, int subtype, int type, void* data, int length);
    // Blocks until the device answers or the time-out passes: never on the
    // GUI thread. 0 on success, 1 on failure.
    virtual int QueryParamEx(void* handle, TQNetQueryParamParamEx* param);
    virtual void StopDualtalk(void* handle, _TQ_DUALTALk_* talk);

    // Parameter reads and writes that hand the answer to callbacks or send a
    // list; they block like QueryParamEx. 0 on success, 1 on failure.
    virtual int QueryParam(void* handle, const TQNetQueryParamParam* param);
    virtual int SetParam(void* handle, const TQNetSetParamParam* param);
    // The device's factory defaults of a parameter type, as QueryParam.
    virtual int QueryDefaultParam(void* handle, const TQNetQueryParamParam* param);
    // Reads (or, with defaults, reads the factory defaults) into the record's
    // buffers like QueryParamEx; *received becomes the number of list items
    // the device sent, those beyond the capacity included.
    virtual int QueryRecords(void* handle, const TQNetQueryParamParamEx* param, bool defaults, uint32_t* received);
    // Sends one message of its own type and subtype and hands the answer's
    // list items to the record's callback (a recorder's camera search);
    // blocks up to the SDK's 30 s. 0 on success, 1 on failure.
    virtual int QueryTemporaryParam(void* handle, const TQNetQueryTemporaryParamParam* param);
    // What the calling thread's last request of the calls above came to;
    // reading it clears it, so a caller reads it before a request too.
    virtual TQRequestOutcome TakeLastRequest();

    // A device-side test: the answer comes as event 1010 to the receiver,
    // which the adapter holds guarded. 0 when the request went out.
    virtual int RemoteTest(void* handle, const QTQNetRemoteTestParam* param);
    // Forgets the receiver of a test of the type while it is still the
    // test's (one that took it over since keeps it): its answer reaches
    // nobody.
    virtual void RemoteTestWithdraw(void* handle, int type, QObject* receiver);
    // Binds a receiver to a test of the type still waiting without one
    // (its page went); true when bound.
    virtual bool GetRemoteTestNotify(void* handle, void* user, QObject* receiver, int type);
    // A firmware transfer on a connection and task of its own, statuses as
    // events 1007; null when it could not start.
    virtual void* StartRemoteUpgrade(void* handle, const QTQNetRemoteUpgradeParam* param);
    // Closes the transfer and waits for its task to end: never on the GUI
    // thread. Clears *upgrade.
    virtual void StopRemoteUpgrade(void* handle, void** upgrade);
    // The device log: the answers are posted to the receiver before the call
    // returns. 1 on success, 0 on failure.
    virtual int QueryLog(void* handle, QTQNetQueryLogParam* param);

    // The one LAN search of the process: answers arrive as events 1001 to
    // the record's receiver, then one without data. 1 when a search is
    // still held or cannot start.
    virtual int SearchDev(int kind, const QTQUserParam* param);
    // Detaches the receiver: nothing is posted to it once this returns.
    virtual int StopSearch(int kind);
    // Broadcasts a found device's new network settings and waits for its
    // answer (up to 10 s after the last datagram): never on the GUI thread.
    // True when the device acknowledged them.
    virtual bool SetNewDevInfo(const _NewNetMDevInfoReq_* request);
};
