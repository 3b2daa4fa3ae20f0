// Reads a simulator configuration: JSON (comments allowed) describing the
// devices and the process-wide settings. The format is documented by
// tools/devsim/demo.conf.
#pragma once

#include "DeviceConfig.h"

#include <json/json.h>

#include <string>

namespace devsim {

struct SimSettings {
    // Where LAN searches are heard: "0.0.0.0" also takes broadcasts.
    std::string searchHost = "127.0.0.1";
    int searchPort = -1; // -1: no search responder, 0: any free port
    std::vector<std::string> clipDirs;
    std::string requestLog; // "" none, "-" standard output, else a file
    // The ID servers for the devices' IDs: -1 none, 0 any free port (the
    // network SDK asks port 80 and 7026).
    std::string idHost = "127.0.0.1";
    int idHttpPort = -1;
    int idDirectoryPort = -1;
    std::string idFault = "none";
};

struct SimFile {
    SimSettings settings;
    std::vector<DeviceConfig> devices;
};

class ConfigLoader {
public:
    // Relative clip folders are taken from the file's folder.
    static bool loadFile(const std::string& path, SimFile& out, std::string* error);
    static bool loadText(const std::string& text, const std::string& baseDir, SimFile& out,
                         std::string* error);
    static bool parseDevice(const Json::Value& v, DeviceConfig& out, std::string* error);

    // A self-sized record: {"size": N, "u8"|"u16"|"u32": {"offset": value},
    // "text": {"offset": "text"}, "hex": "raw bytes from 0"}; the u32 at 0
    // holds N.
    static bool parseRecord(const Json::Value& v, Bytes& out, std::string* error);
    // A parameter area's records: "block" (a record) and "items" (a list of
    // records, or one record repeated per channel, see demo.conf).
    static bool parseRecords(const Json::Value& v, uint32_t channels, ParamSeed& out, std::string* error);
};

} // namespace devsim
