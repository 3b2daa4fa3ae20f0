// Entry points that feed arbitrary bytes to the record-file readers and the
// parameter-set parsers. The libFuzzer targets call them, and so does the
// replay test that every build runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rffuzz {

int FuzzPrivateReader(const uint8_t* data, size_t size);
int FuzzAviReader(const uint8_t* data, size_t size);
int FuzzMp4Reader(const uint8_t* data, size_t size);
// The bytes as an Annex B key frame for the avcC and hvcC builders.
int FuzzParameterSets(const uint8_t* data, size_t size);

// Small valid inputs for each target, made by our own writers.
enum class Target { Private, Avi, Mp4, ParameterSets };
std::vector<std::vector<uint8_t>> SeedInputs(Target target);
// Writes the seeds of a target as files into dir (created when missing).
void WriteSeeds(Target target, const std::string& dir);

} // namespace rffuzz
