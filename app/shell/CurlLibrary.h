// libcurl, opened when the self-update first transfers rather than with the
// program: linked, it and the libraries it brings (TLS, Kerberos, LDAP,
// SSH, HTTP/2) were loaded and relocated before main() ran, for a check only
// two editions make, after the main window has shown.
#pragma once

// Calls go through pointers: the option checks of GCC builds would take
// them for the library's own functions.
#ifndef CURL_DISABLE_TYPECHECK
#define CURL_DISABLE_TYPECHECK
#endif
#include <curl/curl.h>

#define TQ_CURL_FUNCTIONS(X)                                                                                   \
    X(curl_global_init)                                                                                        \
    X(curl_easy_init)                                                                                          \
    X(curl_easy_reset)                                                                                         \
    X(curl_easy_setopt)                                                                                        \
    X(curl_easy_perform)                                                                                       \
    X(curl_easy_strerror)                                                                                      \
    X(curl_easy_cleanup)

struct CurlLibrary
{
#define TQ_CURL_POINTER(name) decltype(&::name) name = nullptr;
    TQ_CURL_FUNCTIONS(TQ_CURL_POINTER)
#undef TQ_CURL_POINTER

    // The library opened and made ready (curl_global_init) at the first
    // call; null when it or one of its functions is missing.
    static const CurlLibrary* get();
};
