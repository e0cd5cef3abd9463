// Alternating pairs for the benchmarks that compare two things (a small and a
// large agenda, our engine and the shell, a bare program and ours): the two
// sides run one after the other, pair after pair, and the verdict is the
// median of the pair ratios. A burst of load on a shared machine then slows
// both halves of a pair alike, and so can neither fake a difference nor hide
// one, as it could when all of one side runs before all of the other.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace ajanda::bench {

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The value at fraction q (0..1) of the sorted values, nearest rank.
inline double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
    return v[i];
}

struct PairResult {
    std::vector<double> a, b, ratios; // per pair; ratio = b / a
    double medianA() const { return median(a); }
    double medianB() const { return median(b); }
    double medianRatio() const { return median(ratios); }
    double lowRatio() const { return quantile(ratios, 0.25); }
    double highRatio() const { return quantile(ratios, 0.75); }
};

// Runs a, then b, `pairs` times; each returns its time (any unit, the same
// for both). A negative time stops the run (the side failed).
inline PairResult alternatePairs(int pairs, const std::function<double()>& a, const std::function<double()>& b,
                                 bool progress = false)
{
    PairResult r;
    for (int i = 0; i < pairs; ++i) {
        const double ta = a();
        const double tb = ta < 0 ? -1 : b();
        if (ta < 0 || tb < 0)
            break;
        r.a.push_back(ta);
        r.b.push_back(tb);
        r.ratios.push_back(ta > 0 ? tb / ta : 0);
        if (progress) {
            std::printf("  pair %2d: %10.3f %10.3f  ratio %.2f\n", i + 1, ta, tb, r.ratios.back());
            std::fflush(stdout);
        }
    }
    return r;
}

} // namespace ajanda::bench
