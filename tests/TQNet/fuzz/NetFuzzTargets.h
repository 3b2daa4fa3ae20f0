// Entry points that feed arbitrary device bytes to the network library's
// readers, the way each connection meets them. The libFuzzer targets call
// them, and so does the replay test that every build runs over the
// committed corpora.
#pragma once

#include <cstddef>
#include <cstdint>

namespace netfuzz {

// Bytes of a command connection: messages read one after another (header,
// extension, scrambled or plain body), and the same bytes as one datagram.
int FuzzMessages(const uint8_t* data, size_t size);
// Bytes of a live stream over TCP: packs joined into frames for a client.
int FuzzLiveTcp(const uint8_t* data, size_t size);
// Datagrams of a live stream over UDP, each a u16 length (little-endian)
// and that many bytes.
int FuzzLiveUdp(const uint8_t* data, size_t size);
// Bytes of the device's side of a talk: packs joined into audio frames.
int FuzzTalk(const uint8_t* data, size_t size);
// A reply body behind 12 bytes that choose the reader and the caller's
// record sizes: parameter replies in their three forms, record search lists.
int FuzzReplies(const uint8_t* data, size_t size);
// Datagrams that come back to a LAN search (a byte choosing the search's
// option, then each datagram behind its u16 length, little-endian): the
// answers read into records, and each device handed to the caller once.
int FuzzSearch(const uint8_t* data, size_t size);

// The sequence number of the search request the search target answers.
constexpr uint32_t kSearchSeq = 1;

enum class Target { Messages, LiveTcp, LiveUdp, Talk, Replies, Search };
constexpr Target kTargets[] = {Target::Messages, Target::LiveTcp, Target::LiveUdp, Target::Talk,
                               Target::Replies,  Target::Search};
// The target's name: its corpus folder and the fuzz_<name> binary.
const char* Name(Target t);
int Run(Target t, const uint8_t* data, size_t size);

} // namespace netfuzz
