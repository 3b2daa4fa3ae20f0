/*
 * Turns clip names into file paths, reads each file on first use and hands out shared, read-only
 * data. Loaded files are cached by resolved path under one mutex, which is also held while
 * reading, so two callers asking for the same clip get the same object. A failed load is not
 * cached, so a later call tries the file again.
 */
#include "ClipLibrary.h"

#include "AnnexB.h"
#include "FrameSource.h"

#include <cstdio>
#include <sys/stat.h>

namespace devsim {

namespace {

bool IsFile(const std::string& p)
{
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

void ClipLibrary::addSearchDir(const std::string& dir)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!dir.empty())
        m_dirs.push_back(dir);
}

// Absolute names and names found in no folder come back unchanged, so a missing file shows up as a
// read error in the caller.
std::string ClipLibrary::resolve(const std::string& name) const
{
    if (name.empty() || name[0] == '/')
        return name;
    for (const std::string& d : m_dirs) {
        const std::string p = d + "/" + name;
        if (IsFile(p))
            return p;
    }
    return name;
}

bool ClipLibrary::sizeFromName(const std::string& name, uint16_t& w, uint16_t& h)
{
    // Only the last path component counts, so a folder called 640x480 sets no size. Without a
    // slash, npos + 1 wraps to 0 and the whole name is kept.
    const std::string base = name.substr(name.find_last_of('/') + 1);
    unsigned a = 0, b = 0;
    // A match may not begin inside a number: 12345x480 is rejected as too wide, and without the
    // digit check it would then be taken as 2345x480.
    for (size_t i = 0; i < base.size(); ++i)
        if (std::sscanf(base.c_str() + i, "%ux%u", &a, &b) == 2 && a > 0 && b > 0 && a < 10000 &&
            b < 10000 && (i == 0 || !isdigit(static_cast<unsigned char>(base[i - 1])))) {
            w = uint16_t(a);
            h = uint16_t(b);
            return true;
        }
    static const struct {
        const char* tag;
        uint16_t w, h;
    } known[] = {{"_cif", 352, 288}, {"_d1", 704, 576}, {"_1080p", 1920, 1080}, {"_720p", 1280, 720}};
    for (const auto& k : known)
        if (base.find(k.tag) != std::string::npos) {
            w = k.w;
            h = k.h;
            return true;
        }
    return false;
}

std::shared_ptr<const Clip> ClipLibrary::video(const std::string& name, std::string* error)
{
    const std::string path = resolve(name);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_video.find(path); it != m_video.end())
        return it->second;
    const Bytes data = tqtest::ReadFile(path);
    if (data.empty()) {
        if (error)
            *error = "cannot read clip " + name;
        return nullptr;
    }
    auto clip = std::make_shared<Clip>();
    clip->path = path;
    clip->h265 = EndsWith(path, ".265") || EndsWith(path, ".hevc");
    for (auto& au : tqtest::SplitAccessUnits(
             data, clip->h265 ? tqtest::VideoCodec::H265 : tqtest::VideoCodec::H264))
        clip->units.push_back(Clip::Unit{std::move(au.bytes), au.key});
    // Playback has to begin with a picture that decodes by itself.
    if (clip->units.empty() || !clip->units.front().key) {
        if (error)
            *error = "clip " + name + " does not start with a key picture";
        return nullptr;
    }
    // The size stays 0 by 0 when the name gives none; the clip is still usable.
    sizeFromName(path, clip->width, clip->height);
    m_video[path] = clip;
    return clip;
}

std::shared_ptr<const Bytes> ClipLibrary::audio(const std::string& name, std::string* error)
{
    const std::string path = resolve(name);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_audio.find(path); it != m_audio.end())
        return it->second;
    auto data = std::make_shared<Bytes>(tqtest::ReadFile(path));
    if (data->empty()) {
        if (error)
            *error = "cannot read audio " + name;
        return nullptr;
    }
    m_audio[path] = data;
    return data;
}

} // namespace devsim
