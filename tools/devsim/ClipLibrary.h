// Media files the devices play, loaded once and shared: video clips cut into
// access units, raw A-law audio. Relative names are looked up in the search
// folders in order.
#pragma once

#include "ByteOrder.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

struct Clip {
    struct Unit {
        Bytes bytes; // Annex B NAL units of one picture
        bool key = false;
    };
    std::string path;
    bool h265 = false;
    std::vector<Unit> units;
    uint16_t width = 0, height = 0; // from the file name when it tells
};

class ClipLibrary {
public:
    void addSearchDir(const std::string& dir);
    std::string resolve(const std::string& name) const;

    // Null with a reason when the file is missing, empty or has no key unit.
    std::shared_ptr<const Clip> video(const std::string& name, std::string* error);
    std::shared_ptr<const Bytes> audio(const std::string& name, std::string* error);

    // Picture size from names like "h264_cif", "d1", "1080p" or "640x480".
    static bool sizeFromName(const std::string& name, uint16_t& w, uint16_t& h);

private:
    std::mutex m_mutex;
    std::vector<std::string> m_dirs;
    std::map<std::string, std::shared_ptr<const Clip>> m_video;
    std::map<std::string, std::shared_ptr<const Bytes>> m_audio;
};

} // namespace devsim
