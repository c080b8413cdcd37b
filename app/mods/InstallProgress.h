#pragma once

// How far the preparation of an add-on has come, in bytes of the work it does (hashing and copying the packaged
// file): the background worker moves it on, the UI thread reads it for the progress bar. Any thread; the two
// counts are read apart, so a reader may see a total one step older than the bytes done, which a bar cannot show.

#include <algorithm>
#include <atomic>
#include <cstdint>

class InstallProgress {
public:
    void SetTotal(std::uint64_t bytes) { total.store(bytes, std::memory_order_relaxed); }
    void SetDone(std::uint64_t bytes) { done.store(bytes, std::memory_order_relaxed); }

    std::uint64_t Done() const { return done.load(std::memory_order_relaxed); }
    std::uint64_t Total() const { return total.load(std::memory_order_relaxed); }
    // 0 to 1; 0 until the total is known.
    float Fraction() const
    {
        std::uint64_t all = Total();
        return all == 0 ? 0.0f
                        : std::min(1.0f, static_cast<float>(static_cast<double>(Done()) / static_cast<double>(all)));
    }

private:
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
};
