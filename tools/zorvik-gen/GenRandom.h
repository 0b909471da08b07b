#pragma once

#include <cstdint>
#include <vector>

// The generator's own random numbers: xoshiro256** seeded through splitmix64,
// with its own range functions, so that one seed gives the same city on every
// machine and standard library (std:: distributions are not portable).
class CGenRandom {
public:
    explicit CGenRandom(std::uint64_t seed) {
        std::uint64_t x = seed;
        for (auto& s : m_s) {
            x += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
        const std::uint64_t t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }

    // 0 <= value < n (n > 0), without modulo bias worth speaking of for the
    // small ranges the generator draws from.
    int below(int n) {
        return n <= 1 ? 0 : static_cast<int>((next() >> 11) % static_cast<std::uint64_t>(n));
    }
    // lo <= value <= hi
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True with the given chance in percent.
    bool percent(int p) { return below(100) < p; }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }

    // An index drawn by weight; weights must not all be 0.
    int weighted(const std::vector<int>& weights) {
        long long total = 0;
        for (int w : weights)
            total += w;
        long long r = static_cast<long long>((next() >> 11) % static_cast<std::uint64_t>(total));
        for (int i = 0; i < static_cast<int>(weights.size()); ++i) {
            r -= weights[i];
            if (r < 0)
                return i;
        }
        return static_cast<int>(weights.size()) - 1;
    }

    template <typename T> const T& pick(const std::vector<T>& v) {
        return v[below(static_cast<int>(v.size()))];
    }

    // Up to count distinct indices below n, in drawing order.
    std::vector<int> distinct(int n, int count) {
        std::vector<int> all(n);
        for (int i = 0; i < n; ++i)
            all[i] = i;
        if (count > n)
            count = n;
        for (int i = 0; i < count; ++i)
            std::swap(all[i], all[i + below(n - i)]);
        all.resize(count);
        return all;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t m_s[4];
};
