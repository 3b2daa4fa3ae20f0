// tqdevsim: plays the devices of a configuration file on loopback until
// stdin closes or "quit". Console commands drive alarms and faults.
#include "DemoFirmware.h"
#include "DevSim.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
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
    "commands (a leading device index is read when the words after it make\n"
    "the command; without one, device 0):\n"
    "  alarm [dev] KIND [CHANNEL] [STATE]  send a report (191 motion, 192 input, 189 video loss)\n"
    "  drop [dev]                          close every connection of the device\n"
    "  silence [dev] on|off                the device stops or resumes answering\n"
    "  deaf [dev] on|off                   the device stops or resumes reading\n"
    "  reachable [dev] on|off              close or reopen the listening port\n"
    "  stall [dev] MS                      live streams pause (-1 until 0)\n"
    "  refuse [dev] TYPE ACK               refuse a request type (ACK 0 removes it)\n"
    "  shape [dev] SHAPE                   configuration records go out asStored, half,\n"
    "                                      sizeWordOnly, grown (by 64 bytes) or unlike\n"
    "  idfault NAME                        the ID servers answer none, noEndMarker,\n"
    "                                      missingElement, badPort, silence or split\n"
    "  channels [dev] N [zero]             the device logs in with N channels (and a\n"
    "                                      zero channel) from the next login on\n"
    "  status                              ports, sessions and PTZ heads\n"
    "  quit\n";

// Held for one line at a time by Say and by the log file sink, so lines from different threads
// come out whole.
std::mutex g_out;

void Say(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_out);
    // std::endl also flushes, so a program reading the output through a pipe sees the line at
    // once.
    std::cout << line << std::endl;
}

// A whole decimal number (a leading '-' allowed), without throwing on a
// mistyped word.
bool Number(const std::string& word, long long& value)
{
    // strtoll would stop at the terminator of an empty word and the test below would take it for
    // 0.
    if (word.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // fail a good number.
    errno = 0;
    value = std::strtoll(word.c_str(), &end, 10);
    // The end pointer must have reached the terminator: "12x" stops at the x and "-" at its first
    // character, and both are refused.
    return *end == 0 && errno == 0;
}

bool Numbers(const std::vector<std::string>& a, size_t from, size_t to)
{
    // Positions past the last word are skipped, not refused, so a caller has to check the number
    // of words itself.
    long long v = 0;
    for (size_t i = from; i < to && i < a.size(); ++i)
        if (!Number(a[i], v))
            return false;
    return true;
}

// Whether the words after a command (its device index taken off) are what
// the command takes.
bool Fits(const std::string& cmd, const std::vector<std::string>& a)
{
    if (cmd == "alarm")
        return !a.empty() && a.size() <= 3 && Numbers(a, 0, a.size());
    if (cmd == "drop")
        return a.empty();
    if (cmd == "silence" || cmd == "deaf" || cmd == "reachable")
        return a.size() == 1 && (a[0] == "on" || a[0] == "off");
    if (cmd == "stall")
        return a.size() == 1 && Numbers(a, 0, 1);
    if (cmd == "shape") {
        // Parsed just to test the word; the command parses it again for the value.
        RecordShape shape;
        return a.size() == 1 && recordshape::parse(a[0], shape);
    }
    if (cmd == "refuse")
        return a.size() == 2 && Numbers(a, 0, 2);
    if (cmd == "channels")
        return (a.size() == 1 || (a.size() == 2 && a[1] == "zero")) && Numbers(a, 0, 1);
    // An unknown command fits no words at all, which makes DeviceArg fail and the help appear.
    return false;
}

// The device a command names by an optional leading index: the first word
// is the index when it is one and the words after it are what the command
// takes ("drop 1", "alarm 1 191"); otherwise the words are the command's
// own and the device is 0 ("stall 3", "channels 4 zero"). False when the
// words fit neither way.
bool DeviceArg(const std::string& cmd, std::vector<std::string>& a, size_t count, size_t& dev)
{
    dev = 0;
    long long v = 0;
    // The sign is tested before the cast, which would turn -1 into a huge index. With two devices,
    // "alarm 191 3" is kind 191, channel 3 on device 0, because 191 is no index; "stall 1" is 1 ms
    // on device 0, because no word would be left for the time.
    if (!a.empty() && Number(a[0], v) && v >= 0 && size_t(v) < count
        && Fits(cmd, std::vector<std::string>(a.begin() + 1, a.end()))) {
        // With the index gone, a[0] is the command's first own argument in either form.
        a.erase(a.begin());
        dev = size_t(v);
        return true;
    }
    return Fits(cmd, a);
}

} // namespace

int main(int argc, char** argv)
{
    std::string config;
    std::string firmwareDir;
    // An option standing last has no value and is passed over; for --config this leaves the name
    // empty and ends in the usage text.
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
    // Writing to a socket whose peer has closed it raises SIGPIPE, which would end the whole
    // process; ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    SimFile file;
    std::string error;
    // Wrong usage and a configuration that does not load end with 2, a failure to write firmware
    // or to start with 1.
    if (!ConfigLoader::loadFile(config, file, &error)) {
        std::cerr << "tqdevsim: " << config << ": " << error << "\n";
        return 2;
    }
    // This needs the loaded device list and no running simulator. It has to come before the
    // addDevice loop, which moves the configurations out of that list.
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
    // "-" logs to the console, another name appends to that file, and an empty one sets no sink.
    // The sink is in place before devices are added and started, so it is there for their first
    // lines.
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
    // Printed after start succeeded, so these lines also tell whoever drives the console that the
    // devices are up.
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
    // A closed stdin ends the loop just as "quit" does, and both go through sim.stop().
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd;
        if (!(in >> cmd))
            continue;
        std::vector<std::string> a;
        for (std::string w; in >> w;)
            a.push_back(w);
        if (cmd == "quit" || cmd == "exit")
            break;
        // The ID servers belong to the simulator and not to one device, so this command is handled
        // before DeviceArg looks for an index. A missing server gets the same help text as a wrong
        // word.
        if (cmd == "idfault") {
            IdFault f;
            if (a.size() == 1 && sim.idServer() && ParseIdFault(a[0], f))
                sim.idServer()->setFault(f);
            else
                Say(kHelp);
            continue;
        }
        if (cmd == "status") {
            for (size_t i = 0; i < sim.size(); ++i) {
                std::string ptz = sim.device(i).ptz().describe();
                // Say ends the line itself, so the text gets its newline in front and gives up its
                // last character: "a\nb\n" becomes "\na\nb".
                if (!ptz.empty())
                    ptz.insert(0, "\n").pop_back();
                // The same bit that the channels command sets or clears for a zero channel.
                if (sim.device(i).profile().byte247 & 0x02)
                    ptz += "\n" + sim.device(i).zeroChannel().describe();
                Say("device " + std::to_string(i) + " port " + std::to_string(sim.device(i).port()) +
                    " sessions " + std::to_string(sim.device(i).sessionCount()) + " streams " +
                    std::to_string(sim.device(i).streamCount()) + ptz);
            }
            continue;
        }
        size_t dev = 0;
        // On success a holds only arguments that Fits has accepted, so the branches below index it
        // without checking its length again.
        if (!DeviceArg(cmd, a, sim.size(), dev)) {
            Say(kHelp);
            continue;
        }
        SimDevice& d = sim.device(dev);
        const std::string device = "device " + std::to_string(dev);
        long long n[3] = {0, 0, 0};
        // The result can be ignored: words such as "on" or "half" leave 0 here, and their commands
        // read the word itself.
        for (size_t i = 0; i < a.size() && i < 3; ++i)
            Number(a[i], n[i]);
        if (cmd == "alarm") {
            // The body is the channel at 0 and the state at 4. Left out, they are 0 and 1, so
            // "alarm 191" reports channel 0 with state 1.
            Bytes body(8, 0);
            PutU32(body.data(), a.size() > 1 ? uint32_t(n[1]) : 0);
            PutU32(body.data() + 4, a.size() > 2 ? uint32_t(n[2]) : 1);
            const int sent = d.sendReport(uint16_t(n[0]), body);
            Say(device + ": report sent to " + std::to_string(sent) + " session(s)");
        } else if (cmd == "drop") {
            d.dropConnections();
            Say(device + ": every connection closed");
        } else if (cmd == "silence") {
            d.faults().setSilent(a[0] == "on");
        } else if (cmd == "deaf") {
            d.faults().setDeaf(a[0] == "on");
        } else if (cmd == "reachable") {
            d.setReachable(a[0] == "on");
        } else if (cmd == "stall") {
            d.faults().stall(int(n[0]));
        } else if (cmd == "refuse") {
            d.faults().setRefusal(uint16_t(n[0]), uint16_t(n[1]));
        } else if (cmd == "shape") {
            RecordShape shape;
            // Fits has already parsed this word, so shape is set here.
            recordshape::parse(a[0], shape);
            d.faults().setRecordShape(shape);
        } else if (cmd == "channels") {
            // The profile is copied, changed and put back as a whole, which keeps its other
            // fields.
            DeviceProfile p = d.profile();
            p.channels = uint8_t(n[0]);
            const bool zero = a.size() > 1;
            // Without "zero" the bit is cleared, not kept: 0x07 becomes 0x05, and "zero" turns it
            // back into 0x07.
            p.byte247 = uint8_t(zero ? (p.byte247 | 0x02) : (p.byte247 & ~0x02));
            d.setProfile(p);
            Say(device + " logs in with " + std::to_string(p.channels) + (p.channels == 1 ? " channel" : " channels") +
                (zero ? " and a zero channel" : "") + " from the next login; drop it to reconnect");
        }
    }
    // The log file sink refers to logFile, which is declared after sim and so destroyed before it;
    // the simulator is stopped while the file still exists.
    sim.stop();
    return 0;
}
