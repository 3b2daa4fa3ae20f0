/*
 * Names the dominant tone of sample blocks: LoudBlockTones drops quiet blocks by Rms, then
 * compares TonePower over the candidates.
 */
#include "ToneMeter.h"

#include <cmath>

namespace tqtest {

double TonePower(const int16_t* samples, size_t n, double frequency, double rate)
{
    const double coeff = 2.0 * std::cos(2.0 * M_PI * frequency / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double s = samples[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // For a sine of amplitude A that fills the block with whole periods, the result is about A * A
    // / 4, whatever n is.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return n ? power / double(n * n) : 0.0;
}

double Rms(const int16_t* samples, size_t n)
{
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += double(samples[i]) * samples[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

std::vector<double> LoudBlockTones(const std::vector<int16_t>& samples, size_t blockSamples, double rate,
                                   const std::vector<double>& candidates, double minRms)
{
    std::vector<double> out;
    // A tail shorter than blockSamples is ignored; blockSamples must be above 0 for the loop to
    // advance.
    for (size_t at = 0; at + blockSamples <= samples.size(); at += blockSamples) {
        const int16_t* b = samples.data() + at;
        if (Rms(b, blockSamples) < minRms)
            continue;
        double best = 0, bestPower = 0, second = 0;
        for (double f : candidates) {
            const double p = TonePower(b, blockSamples, f, rate);
            if (p > bestPower) {
                second = bestPower;
                bestPower = p;
                best = f;
            } else if (p > second) {
                second = p;
            }
        }
        // Ten times the power is about 3.2 times the amplitude. With a single candidate, second
        // stays 0 and a positive power wins.
        out.push_back(bestPower > 10 * second ? best : 0.0);
    }
    return out;
}

} // namespace tqtest
