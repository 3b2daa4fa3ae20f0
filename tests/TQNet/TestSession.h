// A connection started the way the tests need it, stopped when it goes out
// of scope, with its statuses and alarm reports recorded.
#pragma once

#include "StatusRecorder.h"
#include "TQNet.h"

#include <functional>
#include <string>

struct TestSession {
    StatusRecorder rec;
    DevConnection* conn = nullptr;
    ~TestSession() { TQNetConnectionStop(&conn); }

    // 127.0.0.1:port as user "admin"; tweak adjusts the request before it goes.
    bool Start(uint16_t port, const char* password, bool autoReconnect,
               const std::function<void(TQNetConnectionParamEx&)>& tweak = {})
    {
        m_password = password;
        TQNetConnectionParamEx p{};
        p.host = m_host;
        p.port = port;
        p.user = m_user;
        p.password = &m_password[0];
        p.userParam = &rec;
        p.autoReconnect = autoReconnect ? 1 : 0;
        p.alarmCallback = &StatusRecorder::OnAlarm;
        p.statusCallback = &StatusRecorder::OnStatus;
        if (tweak)
            tweak(p);
        conn = TQNetConnectionStartEx(&p);
        return conn != nullptr;
    }

private:
    char m_host[10] = "127.0.0.1";
    char m_user[6] = "admin";
    std::string m_password;
};
