/*
 * Opens three libraries at run time and fills one process-wide table of function pointers, which
 * get() hands out. The first call does the work and its outcome is kept, so a failed load is not
 * tried again.
 */
#include "FFmpegLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace tqplay_internal {

namespace {

#define TQPLAY_TEXT(x) #x
// The version macro passes through a second macro so that it is expanded before it becomes text: a
// major of 60 gives "libavcodec.so.60".
#define TQPLAY_SONAME(name, major) "lib" name ".so." TQPLAY_TEXT(major)

// Opened for good: decoders of any thread use the functions until the
// process ends.
void* openFFmpegPart(const char* soname)
{
    // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of decoding.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        std::fprintf(stderr, "tqplay: %s\n", dlerror());
    return handle;
}

FFmpegLibrary* loadFFmpeg()
{
    void* const avcodec = openFFmpegPart(TQPLAY_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR));
    void* const avutil = openFFmpegPart(TQPLAY_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR));
    void* const swscale = openFFmpegPart(TQPLAY_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR));
    if (!avcodec || !avutil || !swscale)
        return nullptr;
    static FFmpegLibrary library;
    // A missing function only clears this flag and the loop goes on, so one run reports every
    // missing name.
    bool complete = true;
#define TQPLAY_FFMPEG_RESOLVE(lib, name)                                                                        \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(lib, #name));                               \
    if (!library.name) {                                                                                       \
        std::fprintf(stderr, "tqplay: %s not found\n", #name);                                                 \
        complete = false;                                                                                      \
    }
    TQPLAY_FFMPEG_FUNCTIONS(TQPLAY_FFMPEG_RESOLVE)
#undef TQPLAY_FFMPEG_RESOLVE
    return complete ? &library : nullptr;
}

} // namespace

const FFmpegLibrary* FFmpegLibrary::get()
{
    static const FFmpegLibrary* const loaded = loadFFmpeg();
    return loaded;
}

} // namespace tqplay_internal
