#include "CurlLibrary.h"

#include <QLoggingCategory>

#include <dlfcn.h>

#include <mutex>

Q_DECLARE_LOGGING_CATEGORY(lcUpdate)

namespace {

CurlLibrary* openCurl()
{
    // The major version of the interface this program was built against.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qCWarning(lcUpdate).noquote() << "libcurl:" << dlerror();
        return nullptr;
    }
    static CurlLibrary library;
#define TQ_CURL_RESOLVE(name)                                                                                  \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                            \
    if (!library.name) {                                                                                       \
        qCWarning(lcUpdate) << "libcurl:" << #name << "not found";                                            \
        return nullptr;                                                                                        \
    }
    TQ_CURL_FUNCTIONS(TQ_CURL_RESOLVE)
#undef TQ_CURL_RESOLVE
    // Never cleaned up: a worker may be in a transfer until the process ends.
    if (library.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &library;
}

} // namespace

const CurlLibrary* CurlLibrary::get()
{
    static const CurlLibrary* const loaded = openCurl();
    return loaded;
}
