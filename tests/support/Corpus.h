// Fuzz corpora outside a fuzzer: the seed files of a corpus folder, and the
// damage a disk or a hostile peer does to bytes (flipped bits, bytes set to
// extreme values, runs cut out or repeated), reproducible from a seed; and
// what fuzz targets share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tqtest {

// Every regular file of dir, sorted by name; empty when there is none.
std::vector<std::vector<uint8_t>> ReadCorpus(const std::string& dir);

// Reads every one of n bytes, so that a length reaching past its buffer shows
// under the address sanitizer.
void TouchAll(const void* p, size_t n);

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& in, std::mt19937& rng);

// Runs each seed whole, cut to some 200 lengths, and in `mutations` seeded
// mutations; the number of runs.
int Replay(const std::vector<std::vector<uint8_t>>& seeds,
           const std::function<void(const uint8_t*, size_t)>& run, int mutations = 300);

} // namespace tqtest
