/*
 * Parses INI text into a P2PSettings through the ini reader's callback, one name and value at a
 * time. Load and LoadText clear the result, let OnValue fill it and pass it to Finish, which drops
 * devices without a host and resets everything if the reader reported an error. The file path is
 * shared by the process under its own lock, and the file is read anew on each Load.
 */
#include "P2PSettings.h"

#include "TQNetState.h"

#include <ini.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tqnet {
namespace p2p {

namespace {

std::mutex g_pathMutex;
std::string g_path;

bool PortNumber(const char* text, uint16_t& out)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    // *end catches trailing text such as 80x; 0 and 65536 fall outside the accepted range. out is
    // written only on success.
    if (!*text || !end || *end || v == 0 || v > 65535)
        return false;
    out = uint16_t(v);
    return true;
}

bool Truth(const char* v)
{
    return !strcmp(v, "1") || !strcasecmp(v, "true") || !strcasecmp(v, "yes") || !strcasecmp(v, "on");
}

// What the reader has seen so far: the settings and the device being read.
struct Reading {
    P2PSettings* out;
    P2PDevice* device = nullptr;
};

// A return of 0 marks the line as an error. The reader then reports a nonzero result, so one
// unknown key or bad port makes the whole load fail.
int OnValue(void* user, const char* section, const char* name, const char* value)
{
    auto* r = static_cast<Reading*>(user);
    P2PSettings* s = r->out;
    if (!strcmp(section, "kits")) {
        P2PKitValues& k = s->kits;
        const struct {
            const char* key;
            std::string* field;
        } keys[] = {{"a.user", &k.aUser},     {"a.password", &k.aPassword},
                    {"b.server5", &k.bServer[0]}, {"b.server7", &k.bServer[1]},
                    {"c.user", &k.cUser},     {"c.password", &k.cPassword},
                    {"c.init", &k.cInit},     {"c.key", &k.cKey}};
        for (const auto& key : keys)
            if (!strcmp(name, key.key)) {
                *key.field = value;
                return 1;
            }
        return 0;
    }
    if (strcmp(section, "device") != 0)
        return 0;
    // Each device section starts with its ID (a value: IDs are longer than
    // the reader allows section names and keys to be).
    if (!strcmp(name, "id")) {
        if (!*value)
            return 0;
        // Map nodes stay put when others are added, so this pointer remains good for the lines
        // that follow. A repeated ID starts again from defaults.
        r->device = &s->devices[value];
        *r->device = P2PDevice();
        return 1;
    }
    P2PDevice* d = r->device;
    if (!d)
        return 0;
    if (!strcmp(name, "host")) {
        d->host = value;
        // An empty host fails the load, while a section with no host line is just dropped by
        // Finish.
        return !d->host.empty();
    }
    if (!strcmp(name, "relay")) {
        d->relay = Truth(value);
        return 1;
    }
    uint16_t from, to;
    if (!strncmp(name, "port.", 5) && PortNumber(name + 5, from) && PortNumber(value, to)) {
        d->ports[from] = to;
        return 1;
    }
    return 0;
}

// A device needs its host; sections without one are dropped.
bool Finish(int rc, P2PSettings& out)
{
    for (auto it = out.devices.begin(); it != out.devices.end();)
        it = it->second.host.empty() ? out.devices.erase(it) : std::next(it);
    // Callers get defaults rather than a half-read file; cUser is then "admin", not empty.
    if (rc != 0) {
        out = P2PSettings();
        return false;
    }
    return true;
}

} // namespace

uint16_t P2PDevice::Target(uint16_t devicePort) const
{
    const auto it = ports.find(devicePort);
    // With 50000 mapped to 6101, 50000 gives 6101 and an unlisted 6002 stays 6002.
    return it == ports.end() ? devicePort : it->second;
}

std::string P2PSettings::Path()
{
    std::lock_guard<std::mutex> lock(g_pathMutex);
    return g_path.empty() ? FileBesideExecutable("tqnet_p2p.ini") : g_path;
}

void P2PSettings::SetPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_pathMutex);
    g_path = path;
}

bool P2PSettings::Load(P2PSettings& out)
{
    out = P2PSettings();
    Reading r{&out};
    return Finish(ini_parse(Path().c_str(), &OnValue, &r), out);
}

bool P2PSettings::LoadText(const std::string& text, P2PSettings& out)
{
    out = P2PSettings();
    Reading r{&out};
    return Finish(ini_parse_string(text.c_str(), &OnValue, &r), out);
}

bool P2PSettings::Find(const std::string& id, P2PDevice& out) const
{
    const auto it = devices.find(id);
    if (it == devices.end())
        return false;
    out = it->second;
    return true;
}

} // namespace p2p
} // namespace tqnet
