/*
 * Loads seed files and runs a target over them: at many cut lengths, then with random damage.
 * ReadCorpus gives the seeds in a fixed order and Replay draws its mutations from one generator
 * with a fixed seed, so the same files give the same sequence of inputs again.
 */
#include "Corpus.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace tqtest {

std::vector<std::vector<uint8_t>> ReadCorpus(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string path = dir + "/" + e->d_name;
            struct stat st {};
            // stat follows links, so a link to a regular file counts; names starting with a dot
            // are left out.
            if (e->d_name[0] != '.' && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                names.push_back(path);
        }
        closedir(d);
    }
    // readdir promises no order. Replay's generator runs on from seed to seed, so another order
    // would give each seed other mutations.
    std::sort(names.begin(), names.end());
    std::vector<std::vector<uint8_t>> files;
    for (const std::string& n : names) {
        std::ifstream in(n, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

namespace {
// Volatile, so that the compiler cannot drop the sum and with it the reads in TouchAll.
volatile uint32_t g_touched = 0;
}

void TouchAll(const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    uint32_t s = 0;
    for (size_t i = 0; i < n; ++i)
        s += b[i];
    g_touched = g_touched + s;
}

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& in, std::mt19937& rng)
{
    std::vector<uint8_t> b = in;
    if (b.empty())
        return b;
    std::uniform_int_distribution<size_t> pos(0, b.size() - 1);
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !b.empty(); ++e) {
        // pos was made for the starting size, and b may have shrunk since: with 4 bytes left, a
        // drawn 9 becomes 9 % 4 = 1.
        const size_t at = pos(rng) % b.size();
        switch (rng() % 5) {
        case 0: b[at] ^= uint8_t(1u << (rng() % 8)); break;
        case 1: b[at] = 0xFF; break;
        case 2: b[at] = 0; break;
        case 3:
            // Cuts 1 to 64 bytes, but not past the end: at 5 of 8 bytes, a length of 11 removes
            // just 3. This can empty b, which ends the loop.
            b.erase(b.begin() + long(at), b.begin() + long(std::min(b.size(), at + 1 + rng() % 64)));
            break;
        case 4: {
            const size_t n = std::min<size_t>(b.size() - at, 1 + rng() % 64);
            // Copied out first, because insert may not be given iterators into the vector it
            // changes.
            const std::vector<uint8_t> run(b.begin() + long(at), b.begin() + long(at + n));
            b.insert(b.begin() + long(at), run.begin(), run.end());
            break;
        }
        }
    }
    return b;
}

int Replay(const std::vector<std::vector<uint8_t>>& seeds,
           const std::function<void(const uint8_t*, size_t)>& run, int mutations)
{
    std::mt19937 rng(4711);
    int runs = 0;
    for (const auto& seed : seeds) {
        // A seed of 1000 bytes is cut in steps of 5, which makes 201 runs from length 0 to 1000;
        // one under 400 bytes goes byte by byte.
        const size_t step = std::max<size_t>(1, seed.size() / 200);
        for (size_t n = 0; n <= seed.size(); n += step, ++runs)
            run(seed.data(), n);
        for (int i = 0; i < mutations; ++i, ++runs) {
            const auto m = Mutate(seed, rng);
            run(m.data(), m.size());
        }
    }
    return runs;
}

} // namespace tqtest
