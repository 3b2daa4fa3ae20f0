// Figures taken in rounds and judged against a goal, shared by every
// benchmark. A figure that sits near its goal flips between met and NOT met
// from one run to the next on a machine doing other work, so a goal is
// judged on the median of the rounds, with the rounds' spread printed
// beside it; where that spread covers the goal the verdict is "inside the
// noise": the run cannot tell either way. The spread is the rounds' range
// (the least to the largest), which holds the median at 90 % confidence or
// more up to seven rounds; of a longer series, whose single rounds spread
// wider than its median can move, it is the range of the middle rounds
// that still holds the median at 90 %. The two sides of a comparison take
// turns (alternate), each round giving one ratio, so that a change in the
// machine's load weighs on both alike.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The middle value; the mean of the two middle ones for an even count; 0
// for none.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The nearest-rank percentile (p from 0 to 1): the least value that at
// least p of the values do not exceed; 0 for none.
inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double rank = std::ceil(p * double(v.size()));
    return v[size_t(std::clamp(rank, 1.0, double(v.size()))) - 1];
}

inline double least(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

inline double largest(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// a[i] / b[i] for each round both have.
inline std::vector<double> ratios(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> out;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        out.push_back(b[i] != 0 ? a[i] / b[i] : 1e9);
    return out;
}

// Runs `rounds` rounds of two sides taking turns: the first side first in
// even rounds, the second first in odd ones, so that neither always runs
// on what the other left (a warm cache, a flushed disk, the load of the
// moment). Each side is called with the round's number.
template <class First, class Second>
void alternate(int rounds, First first, Second second)
{
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            first(r);
            second(r);
        } else {
            second(r);
            first(r);
        }
    }
}

// The positions (from 0, in sorted order) of the rounds that bound the
// median at 90 % confidence or more: the k-th least and the k-th largest for
// the largest k whose chance of the median lying outside, twice the chance
// of fewer than k of n fair coins falling one way, is at most 10 %; the
// least and the largest when no k does.
inline std::pair<size_t, size_t> medianBounds(size_t n)
{
    if (n == 0)
        return {0, 0};
    size_t k = 1;
    double below = 0; // the chance of fewer than `next` heads in n throws
    for (size_t next = 1; next <= n / 2; ++next) {
        // Add the chance of exactly next - 1 heads.
        below += std::exp(std::lgamma(double(n) + 1) - std::lgamma(double(next)) - std::lgamma(double(n - next) + 2) -
                          double(n) * std::log(2.0));
        if (1 - 2 * below < 0.9)
            break;
        k = next;
    }
    return {k - 1, n - k};
}

enum class Goal { AtMost, AtLeast };
// In the order of weight: a benchmark's verdict is the heaviest of its parts'.
enum class Verdict { NotRun, Met, Noise, NotMet };

inline const char* said(Verdict v)
{
    switch (v) {
    case Verdict::Met: return "met";
    case Verdict::Noise: return "inside the noise";
    case Verdict::NotMet: return "NOT met";
    case Verdict::NotRun: break;
    }
    return "not run";
}

// A part judged in one run, without rounds (a count, a check).
inline Verdict plainly(bool met)
{
    return met ? Verdict::Met : Verdict::NotMet;
}

// The heaviest: NOT met over inside the noise over met; not run only when
// every part was not run.
inline Verdict heaviest(std::initializer_list<Verdict> parts)
{
    Verdict v = Verdict::NotRun;
    for (Verdict p : parts)
        v = std::max(v, p);
    return v;
}

struct Judged
{
    Verdict verdict = Verdict::NotRun;
    double median = 0;
    double low = 0;  // the spread: the bounds of the median
    double high = 0;
    double least = 0; // the rounds' own least and largest
    double largest = 0;
    size_t rounds = 0;
    double goal = 0;
    Goal kind = Goal::AtMost;

    bool met() const { return verdict == Verdict::Met; }
    // Whether the median alone would meet the goal.
    bool medianMeets() const { return kind == Goal::AtMost ? median <= goal : median >= goal; }
};

// The rounds of a figure against a goal: met when every round meets it,
// NOT met when none does, inside the noise when the spread covers it. No
// rounds: not run.
inline Judged judge(const std::vector<double>& rounds, Goal kind, double goal)
{
    Judged j;
    j.kind = kind;
    j.goal = goal;
    j.rounds = rounds.size();
    if (rounds.empty())
        return j;
    std::vector<double> sorted = rounds;
    std::sort(sorted.begin(), sorted.end());
    j.median = median(sorted);
    const auto [lo, hi] = medianBounds(sorted.size());
    j.low = sorted[lo];
    j.high = sorted[hi];
    j.least = sorted.front();
    j.largest = sorted.back();
    const bool allMeet = kind == Goal::AtMost ? j.high <= goal : j.low >= goal;
    const bool noneMeets = kind == Goal::AtMost ? j.low > goal : j.high < goal;
    j.verdict = allMeet ? Verdict::Met : noneMeets ? Verdict::NotMet : Verdict::Noise;
    return j;
}

inline Verdict heaviest(std::initializer_list<Judged> parts)
{
    Verdict v = Verdict::NotRun;
    for (const Judged& p : parts)
        v = std::max(v, p.verdict);
    return v;
}

// "1.021 x (median of 5 rounds, 0.990-1.050)"; of a longer series also
// "..., middle rounds 1.01-1.03, all 0.97-1.10".
inline std::string spread(const Judged& j, int decimals = 3, const char* unit = "")
{
    char text[240];
    const char* gap = *unit ? " " : "";
    if (j.rounds == 1)
        std::snprintf(text, sizeof text, "%.*f%s%s (one round)", decimals, j.median, gap, unit);
    else if (j.low == j.least && j.high == j.largest)
        std::snprintf(text, sizeof text, "%.*f%s%s (median of %zu rounds, %.*f-%.*f)", decimals, j.median, gap, unit,
                      j.rounds, decimals, j.low, decimals, j.high);
    else
        std::snprintf(text, sizeof text, "%.*f%s%s (median of %zu rounds, middle rounds %.*f-%.*f, all %.*f-%.*f)",
                      decimals, j.median, gap, unit, j.rounds, decimals, j.low, decimals, j.high, decimals, j.least,
                      decimals, j.largest);
    return text;
}

// "goal <= 1.03: met", and for a verdict inside the noise which side the
// median lies on.
inline std::string against(const Judged& j, int decimals = 3)
{
    char text[160];
    std::snprintf(text, sizeof text, "goal %s %.*f: %s", j.kind == Goal::AtMost ? "<=" : ">=", decimals, j.goal,
                  said(j.verdict));
    std::string out = text;
    if (j.verdict == Verdict::Noise)
        out += j.medianMeets() ? " (the median meets it)" : " (the median misses it)";
    return out;
}

// Prints "  => what: <spread>, <against>" and returns the judgement.
inline Judged report(const char* what, const std::vector<double>& rounds, Goal kind, double goal,
                     const char* unit = "", int decimals = 3)
{
    const Judged j = judge(rounds, kind, goal);
    std::printf("  => %s: %s, %s\n", what, spread(j, decimals, unit).c_str(), against(j, decimals).c_str());
    return j;
}

} // namespace bench
