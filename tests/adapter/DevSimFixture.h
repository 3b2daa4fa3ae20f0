// The device simulator with one test device and a connection to it through
// the adapter, stopped when the fixture goes.
#pragma once

#include "DevSim.h"
#include "EventLog.h"
#include "QTQAdapter.h"

#include <QByteArray>
#include <QTest>

#include <string>

struct AdapterConnection {
    devsim::DevSim sim;
    void* handle = nullptr;
    int user = 0; // its address is the connection's user

    explicit AdapterConnection(devsim::DeviceConfig config = devsim::MakeTestDevice())
    {
        sim.addDevice(std::move(config));
    }
    ~AdapterConnection() { stop(); }

    bool startSim(std::string* error) { return sim.start(error); }

    // Connects as admin with the password to the device, events to receiver.
    void* connect(QObject* receiver, const char* password = "sim-pass", uint32_t port = 0)
    {
        m_password = password;
        QTQNetConnectionParamEx p{};
        p.host = "127.0.0.1";
        p.port = port ? port : sim.device(0).port();
        p.userName = "admin";
        p.password = m_password.constData();
        p.autoReconnect = 1;
        p.alarmSubscribe = 1;
        p.user = &user;
        p.receiver = receiver;
        handle = QTQAdapterConnectionStartEx(0, &p);
        return handle;
    }

    // Starts the simulator, connects and waits for the login (status 101).
    bool startLoggedIn(EventLog& log, std::string* error, int timeoutMs = 10000)
    {
        if (!startSim(error))
            return false;
        if (!connect(&log)) {
            *error = "the adapter refused the connection";
            return false;
        }
        if (!QTest::qWaitFor([&] { return log.has(1000, 101); }, timeoutMs)) {
            *error = "no login";
            return false;
        }
        return true;
    }

    void stop()
    {
        if (handle)
            QTQAdapterConnectionStop(handle);
        handle = nullptr;
    }

private:
    QByteArray m_password;
};
