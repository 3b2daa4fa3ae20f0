/*
 * Builds the request text for two kinds of device lookup and extracts a host and port from the
 * reply; the sending and receiving are left to the caller. Both request builders start with
 * IsRequestSafe, and both parsers pull out raw text first, then run it through IsPlainHost and
 * ParsePort before touching the caller's variables. A directory reply can be tested with
 * DirectoryReplyComplete as it grows and parsed once that returns true. The only shared state is
 * the table of directory server names, which is read and changed under g_directoryMutex.
 */
#include "AddressLookup.h"

#include "Threadpool/tq_sync.h"

#include <arpa/inet.h>
#include <cstring>

namespace tqnet {

namespace {

// Placeholders of this build: the reserved top-level name never resolves, so
// a directory lookup only reaches a server that a deployment (or a test) names.
std::string g_directoryServers[kDirectoryServerCount] = {
    "dir1.directory.invalid", "dir2.directory.invalid", "dir3.directory.invalid",
    "dir4.directory.invalid", "dir5.directory.invalid", "dir6.directory.invalid",
    "dir7.directory.invalid", "dir8.directory.invalid",
};
tq_mutex g_directoryMutex;

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
           || c == '.' || c == '_' || c == '~';
}

// Strips spaces and tabs only, so a CR or LF inside the text stays and fails the later checks.
// Text of blanks alone gives an empty string, because both loops stop where b meets e.
std::string Trim(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// The text between the '>' that follows name and the '<' in front of the
// next "/name", looked for from `from` on.
bool ElementText(const std::string& text, size_t from, const char* name, std::string& out)
{
    const size_t at = text.find(name, from);
    if (at == std::string::npos)
        return false;
    const size_t open = text.find('>', at + strlen(name));
    if (open == std::string::npos)
        return false;
    const size_t close = text.find(std::string("/") + name, open + 1);
    if (close == std::string::npos)
        return false;
    // Searching backwards from "/name" finds the '<' of the closing tag. If that tag has none, the
    // search lands on the opening tag or earlier, and the test against open keeps the length below
    // from wrapping around.
    const size_t lt = text.rfind('<', close);
    if (lt == std::string::npos || lt <= open)
        return false;
    out = Trim(text.substr(open + 1, lt - open - 1));
    return true;
}

// The rest of the line that starts with key; only at the start of a line, so
// that a key inside another line's value is not taken.
bool LineValue(const std::string& text, const char* key, std::string& out)
{
    const size_t keyLen = strlen(key);
    size_t at = 0;
    for (;;) {
        at = text.find(key, at);
        if (at == std::string::npos)
            return false;
        if (at == 0 || text[at - 1] == '\n')
            break;
        // A match in mid-line is skipped whole and the search goes on: "IP: " inside "MYIP: 1" is
        // passed over, while the same key after a line feed is taken.
        at += keyLen;
    }
    // The line end is required, so a value cut off by a partial read is not accepted:
    // "STREAM_PORT: 70" without CR LF could still become 7026.
    const size_t end = text.find("\r\n", at + keyLen);
    if (end == std::string::npos)
        return false;
    out = Trim(text.substr(at + keyLen, end - at - keyLen));
    return true;
}

} // namespace

bool IsRequestSafe(const std::string& text)
{
    if (text.empty())
        return false;
    // The loop variable is unsigned so that bytes from 0x80 up, such as UTF-8 text, are not taken
    // for negative values below 0x20.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool IsPlainHost(const std::string& text)
{
    if (text.empty() || text.size() > 253)
        return false;
    unsigned char buf[16];
    if (inet_pton(AF_INET, text.c_str(), buf) == 1 || inet_pton(AF_INET6, text.c_str(), buf) == 1)
        return true;
    // Counts the characters of the current label; zero means that a label is just starting, where
    // neither a dot nor a hyphen may stand.
    size_t label = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            // The label test comes first and also protects the index: at i = 0 label is 0, so
            // text[i - 1] is not evaluated.
            if (label == 0 || text[i - 1] == '-')
                return false;
            label = 0;
            continue;
        }
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum && !(c == '-' && label > 0))
            return false;
        if (++label > 63)
            return false;
    }
    // The loop checks for a closing hyphen only at a dot, so the final label needs its own check.
    if (text.back() == '-')
        return false;
    // A last label of digits only is a mistyped numeric address, not a name.
    const size_t dot = text.rfind('.');
    const std::string last = dot == std::string::npos ? text : text.substr(dot + 1);
    return last.find_first_not_of("0123456789") != std::string::npos;
}

bool ParsePort(const std::string& text, uint16_t& port)
{
    const std::string t = Trim(text);
    // Five digits give at most 99999, so the sum below cannot overflow before the range check.
    // Leading zeros count towards the five.
    if (t.empty() || t.size() > 5)
        return false;
    unsigned v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + unsigned(c - '0');
    }
    if (v == 0 || v > 65535)
        return false;
    port = uint16_t(v);
    return true;
}

std::string DdnsRequest(const std::string& id, const std::string& server)
{
    if (!IsRequestSafe(id) || !IsPlainHost(server))
        return std::string();
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : id) {
        if (IsUnreserved(c)) {
            encoded += char(c);
        } else {
            encoded += '%';
            // The high four bits and then the low four pick the digits: '&' is 0x26 and becomes
            // "%26".
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return "GET /queryinfo.php?DevID=" + encoded
           + "? HTTP/1.1\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nHost: " + server + "\r\n\r\n";
}

bool ParseDdnsReply(const std::string& text, std::string& host, uint16_t& port)
{
    const size_t start = text.find("<response");
    if (start == std::string::npos)
        return false;
    std::string address, portText;
    uint16_t p = 0;
    // Both elements are searched for from the same start, so their order in the reply does not
    // matter.
    if (!ElementText(text, start, "RemoteIP", address) || !ElementText(text, start, "MediaPort", portText)
        || !IsPlainHost(address) || !ParsePort(portText, p))
        return false;
    host = address;
    port = p;
    return true;
}

std::string DirectoryRequest(const std::string& id)
{
    if (!IsRequestSafe(id))
        return std::string();
    // The ID goes in unencoded, so the check above is what keeps it from adding lines of its own.
    return "DIRGETSVRINFO BMSP/0.3\r\nID:" + id + "\r\n\r\n\r\n";
}

bool DirectoryReplyComplete(const std::string& text)
{
    std::string ignored;
    return LineValue(text, "IP: ", ignored) && LineValue(text, "STREAM_PORT: ", ignored);
}

bool ParseDirectoryReply(const std::string& text, std::string& host, uint16_t& port)
{
    std::string address, portText;
    uint16_t p = 0;
    if (!LineValue(text, "IP: ", address) || !LineValue(text, "STREAM_PORT: ", portText)
        || !IsPlainHost(address) || !ParsePort(portText, p))
        return false;
    host = address;
    port = p;
    return true;
}

bool IsDirectoryServer(const std::string& server)
{
    // Refused before the table is searched, since SetDirectoryServer accepts an empty name and a
    // slot may hold one.
    if (server.empty())
        return false;
    tq_lock_guard<tq_mutex> lock(g_directoryMutex);
    for (const std::string& s : g_directoryServers)
        if (s == server)
            return true;
    return false;
}

std::string SetDirectoryServer(size_t index, const std::string& name)
{
    tq_lock_guard<tq_mutex> lock(g_directoryMutex);
    if (index >= kDirectoryServerCount)
        return std::string();
    std::string old = g_directoryServers[index];
    g_directoryServers[index] = name;
    return old;
}

} // namespace tqnet
