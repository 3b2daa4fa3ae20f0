// How strongly a block of 16-bit samples holds a tone, for the tests that
// listen to what was played or recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqtest {

// Power of one frequency in the block (Goertzel), normalised by its length.
double TonePower(const int16_t* samples, size_t n, double frequency, double rate);

double Rms(const int16_t* samples, size_t n);

// The blocks of blockSamples that carry sound (RMS above minRms), each
// named by the candidate frequency whose power is the strongest, at least
// ten times any other candidate's; 0 where none stands out.
std::vector<double> LoudBlockTones(const std::vector<int16_t>& samples, size_t blockSamples, double rate,
                                   const std::vector<double>& candidates, double minRms);

} // namespace tqtest
