// tqdevsim: plays the devices of a configuration file on loopback until
// stdin closes or "quit". Console commands drive alarms and faults.
#include "DemoFirmware.h"
#include "DevSim.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>

using namespace devsim;

namespace {

const char* kUsage = "usage: tqdevsim --config FILE [--write-firmware DIR]\n"
                     "  --write-firmware DIR  writes a firmware file each device takes to\n"
                     "                        DIR/<device name>.sw and ends\n";
const char* kHelp =
    "commands (device index defaults to 0):\n"
    "  alarm [dev] KIND [CHANNEL] [STATE]  send a report (191 motion, 192 input, 189 video loss)\n"
    "  drop [dev]                          close every connection of the device\n"
    "  silence [dev] on|off                the device stops or resumes answering\n"
    "  deaf [dev] on|off                   the device stops or resumes reading\n"
    "  reachable [dev] on|off              close or reopen the listening port\n"
    "  stall [dev] MS                      live streams pause (-1 until 0)\n"
    "  refuse [dev] TYPE ACK               refuse a request type (ACK 0 removes it)\n"
    "  idfault NAME                        the ID servers answer none, noEndMarker,\n"
    "                                      missingElement, badPort, silence or split\n"
    "  channels [dev] N [zero]             the device logs in with N channels (and a\n"
    "                                      zero channel) from the next login on\n"
    "  status                              ports, sessions and PTZ heads\n"
    "  quit\n";

std::mutex g_out;

void Say(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_out);
    std::cout << line << std::endl;
}

// Reads an optional leading device index.
size_t DeviceArg(std::istringstream& in, size_t count, std::vector<std::string>& rest)
{
    std::string w;
    while (in >> w)
        rest.push_back(w);
    if (rest.size() >= 1 && count > 1) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(rest[0].c_str(), &end, 10);
        if (*end == 0 && v < count && rest.size() > 1) {
            rest.erase(rest.begin());
            return v;
        }
    }
    return 0;
}

bool OnOff(const std::vector<std::string>& a, size_t i, bool& on)
{
    if (a.size() <= i || (a[i] != "on" && a[i] != "off"))
        return false;
    on = a[i] == "on";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string config;
    std::string firmwareDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--config" && i + 1 < argc)
            config = argv[++i];
        else if (a == "--write-firmware" && i + 1 < argc)
            firmwareDir = argv[++i];
        else if (a == "--help" || a == "-h") {
            std::cout << kUsage << kHelp;
            return 0;
        }
    }
    if (config.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);

    SimFile file;
    std::string error;
    if (!ConfigLoader::loadFile(config, file, &error)) {
        std::cerr << "tqdevsim: " << config << ": " << error << "\n";
        return 2;
    }
    if (!firmwareDir.empty()) {
        if (!WriteDemoFirmware(file.devices, firmwareDir, &error)) {
            std::cerr << "tqdevsim: " << error << "\n";
            return 1;
        }
        return 0;
    }
    DevSim sim(file.settings);
    sim.log().setMemoryLimit(20000);
    std::ofstream logFile;
    if (file.settings.requestLog == "-") {
        sim.log().setSink([](const std::string& line) { Say(line); });
    } else if (!file.settings.requestLog.empty()) {
        logFile.open(file.settings.requestLog, std::ios::app);
        sim.log().setSink([&logFile](const std::string& line) {
            std::lock_guard<std::mutex> lock(g_out);
            logFile << line << '\n' << std::flush;
        });
    }
    for (DeviceConfig& d : file.devices)
        sim.addDevice(std::move(d));
    if (!sim.start(&error)) {
        std::cerr << "tqdevsim: " << error << "\n";
        return 1;
    }
    for (size_t i = 0; i < sim.size(); ++i)
        Say("device " + std::to_string(i) + " \"" + sim.device(i).config().profile.name + "\" on " +
            sim.device(i).host() + ":" + std::to_string(sim.device(i).port()));
    for (size_t i = 0; i < sim.size(); ++i)
        if (sim.device(i).probePort())
            Say("device " + std::to_string(i) + " answers the media-port probe on port " +
                std::to_string(sim.device(i).probePort()));
    if (sim.searchPort())
        Say("LAN search on UDP port " + std::to_string(sim.searchPort()));
    if (IdServer* ids = sim.idServer())
        Say("ID servers: HTTP port " + std::to_string(ids->httpPort()) + ", directory port " +
            std::to_string(ids->directoryPort()));

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd;
        if (!(in >> cmd))
            continue;
        std::vector<std::string> a;
        const size_t dev = DeviceArg(in, sim.size(), a);
        SimDevice& d = sim.device(dev);
        bool on = false;
        if (cmd == "quit" || cmd == "exit") {
            break;
        } else if (cmd == "alarm" && !a.empty()) {
            Bytes body(8, 0);
            PutU32(body.data(), a.size() > 1 ? uint32_t(std::stoul(a[1])) : 0);
            PutU32(body.data() + 4, a.size() > 2 ? uint32_t(std::stoul(a[2])) : 1);
            const int n = d.sendReport(uint16_t(std::stoul(a[0])), body);
            Say("report sent to " + std::to_string(n) + " session(s)");
        } else if (cmd == "drop") {
            d.dropConnections();
        } else if (cmd == "silence" && OnOff(a, 0, on)) {
            d.faults().setSilent(on);
        } else if (cmd == "deaf" && OnOff(a, 0, on)) {
            d.faults().setDeaf(on);
        } else if (cmd == "reachable" && OnOff(a, 0, on)) {
            d.setReachable(on);
        } else if (cmd == "stall" && !a.empty()) {
            d.faults().stall(std::stoi(a[0]));
        } else if (cmd == "refuse" && a.size() >= 2) {
            d.faults().setRefusal(uint16_t(std::stoul(a[0])), uint16_t(std::stoul(a[1])));
        } else if (cmd == "idfault" && !a.empty() && sim.idServer()) {
            IdFault f;
            if (ParseIdFault(a[0], f))
                sim.idServer()->setFault(f);
            else
                Say(kHelp);
        } else if (cmd == "channels" && !a.empty()) {
            DeviceProfile p = d.profile();
            p.channels = uint8_t(std::stoul(a[0]));
            const bool zero = a.size() > 1 && a[1] == "zero";
            p.byte247 = uint8_t(zero ? (p.byte247 | 0x02) : (p.byte247 & ~0x02));
            d.setProfile(p);
            Say("device " + std::to_string(dev) + " logs in with " + std::to_string(p.channels) + " channels" +
                (zero ? " and a zero channel" : "") + " from the next login; drop it to reconnect");
        } else if (cmd == "status") {
            for (size_t i = 0; i < sim.size(); ++i) {
                std::string ptz = sim.device(i).ptz().describe();
                if (!ptz.empty())
                    ptz.insert(0, "\n").pop_back();
                if (sim.device(i).profile().byte247 & 0x02)
                    ptz += "\n" + sim.device(i).zeroChannel().describe();
                Say("device " + std::to_string(i) + " port " + std::to_string(sim.device(i).port()) +
                    " sessions " + std::to_string(sim.device(i).sessionCount()) + " streams " +
                    std::to_string(sim.device(i).streamCount()) + ptz);
            }
        } else {
            Say(kHelp);
        }
    }
    sim.stop();
    return 0;
}
