// Turning a device ID into an address through an ID server: the two request
// texts and the reading of their replies. Everything a server or a caller
// hands in is checked before it shapes a request or becomes an address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tqnet {

constexpr uint16_t kDdnsPort = 80;
constexpr uint16_t kDirectoryPort = 7026;
constexpr size_t kDirectoryServerCount = 8;
// The directory reply is read into this much text at most.
constexpr size_t kDirectoryReplyMax = 8191;
// What a device ID may be at most (a tunnel request holds 63 characters).
constexpr size_t kTunnelIdMax = 63;

// An ID or server name that can go into a request line: not empty, and no
// control character or space (either would end the line or the request).
bool IsRequestSafe(const std::string& text);

// A plain host name (letters, digits, '-' and '.', labels of at most 63
// characters, 253 in all) or a numeric IPv4 or IPv6 address.
bool IsPlainHost(const std::string& text);

// A port in plain decimal, 1 to 65535, blanks around it allowed.
bool ParsePort(const std::string& text, uint16_t& port);

// "GET /queryinfo.php?DevID=..." for the dynamic-DNS server; empty when the
// ID or the server is unsafe. Characters of the ID outside the unreserved URL
// set go percent-encoded, so an ID cannot add to the query.
std::string DdnsRequest(const std::string& id, const std::string& server);
// Address and port from the server's "<response>" text; false when either
// element is missing or unfit.
bool ParseDdnsReply(const std::string& text, std::string& host, uint16_t& port);

// "DIRGETSVRINFO ..." for the directory server; empty when the ID is unsafe.
std::string DirectoryRequest(const std::string& id);
// Whether the text holds both lines the directory answers with.
bool DirectoryReplyComplete(const std::string& text);
// Address and port from the "IP: " and "STREAM_PORT: " lines.
bool ParseDirectoryReply(const std::string& text, std::string& host, uint16_t& port);

// Whether server is one of the built-in directory servers (false for "").
bool IsDirectoryServer(const std::string& server);
// Replaces one built-in directory server name; tests point one at a local
// server. Returns the name it replaced.
std::string SetDirectoryServer(size_t index, const std::string& name);

} // namespace tqnet
