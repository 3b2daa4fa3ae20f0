/*
 * Runs a set of simulated devices, plus an optional search responder and ID server, around one
 * shared log and clip library. Devices are added first; start() then brings them up ahead of the
 * two services, which are handed the running devices. A failure on the way goes through stop(),
 * which the destructor also calls.
 */
#include "DevSim.h"

#include <cstdlib>

namespace devsim {

DevSim::DevSim(SimSettings settings) : m_settings(std::move(settings))
{
    for (const std::string& d : m_settings.clipDirs)
        m_clips.addSearchDir(d);
    if (const char* env = std::getenv("TQ_FIXTURES"))
        m_clips.addSearchDir(env);
#ifdef DEVSIM_FIXTURE_DIR
    m_clips.addSearchDir(DEVSIM_FIXTURE_DIR);
#endif
}

DevSim::~DevSim()
{
    stop();
}

SimDevice& DevSim::addDevice(DeviceConfig config)
{
    // The index is the count before the push, so the first device gets 0, matching device(i).
    m_devices.push_back(
        std::make_unique<SimDevice>(std::move(config), int(m_devices.size()), m_log, m_clips));
    return *m_devices.back();
}

bool DevSim::start(std::string* error)
{
    for (auto& d : m_devices) {
        if (!d->start(error)) {
            stop();
            return false;
        }
    }
    if (m_settings.searchPort >= 0) {
        std::vector<SimDevice*> all;
        for (auto& d : m_devices)
            all.push_back(d.get());
        m_search = std::make_unique<SearchResponder>(all, m_log);
        if (!m_search->start(m_settings.searchHost, uint16_t(m_settings.searchPort), error)) {
            stop();
            return false;
        }
    }
    if (m_settings.idHttpPort >= 0 || m_settings.idDirectoryPort >= 0) {
        IdFault fault = IdFault::None;
        if (!ParseIdFault(m_settings.idFault, fault)) {
            if (error)
                *error = "unknown ID server fault " + m_settings.idFault;
            stop();
            return false;
        }
        m_ids = std::make_unique<IdServer>(m_log);
        m_ids->setFault(fault);
        // Registered only after the devices have started, since one configured with port 0 has no
        // real port before that.
        for (auto& d : m_devices)
            if (!d->config().profile.deviceId.empty())
                m_ids->addDevice(d->config().profile.deviceId, d->host(), d->port());
        if (!m_ids->start(m_settings.idHost, m_settings.idHttpPort, m_settings.idDirectoryPort, error)) {
            stop();
            return false;
        }
    }
    return true;
}

// The services go down before the devices they refer to. It can run twice: after a failed start()
// and again on destruction.
void DevSim::stop()
{
    if (m_ids)
        m_ids->stop();
    if (m_search)
        m_search->stop();
    for (auto& d : m_devices)
        d->stop();
}

} // namespace devsim
