/*
 * Gathers the figures of one run in memory and turns them into a JSON text at the end. Frame times
 * go into a histogram with logarithmic buckets, one for the whole run and one for the current
 * hour, and percentiles are read back from the counts. Prepare comes first, because the capacity
 * it gives the samples is also the mark at which they are thinned. CloseHour must run before the
 * report is written, since an hour still open is not in the JSON.
 */
#include "app/autoplay/PlayReport.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace app {

namespace {
constexpr double kFirstEdgeMs = 0.001;
constexpr double kRatio = 1.05;

// JSON has no infinities or NaN: a value that is not finite is written as null.
nlohmann::json Number(double v) {
    return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
}
}  // namespace

long ResidentKB() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0;
    // The file counts in pages, so 300 resident pages of 4096 bytes make 300 * 4 = 1200 KB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int FrameTimes::Bucket(double ms) {
    // Written as a negation so that NaN lands in bucket 0 too, along with zero and negative times,
    // and never reaches the logarithm.
    if (!(ms > kFirstEdgeMs)) return 0;
    // Rounding up makes each bucket include its upper edge: 16.7 ms gives 199.3, so bucket 200,
    // whose edge is about 17.29 ms.
    const int b = static_cast<int>(std::ceil(std::log(ms / kFirstEdgeMs) / std::log(kRatio)));
    return std::clamp(b, 0, kBuckets - 1);
}

double FrameTimes::Upper(int bucket) {
    return kFirstEdgeMs * std::pow(kRatio, bucket);
}

void FrameTimes::Add(double ms) {
    ++buckets_[static_cast<size_t>(Bucket(ms))];
    ++count_;
    max_ = std::max(max_, ms);
}

void FrameTimes::Clear() {
    buckets_.fill(0);
    count_ = 0;
    max_ = 0;
}

double FrameTimes::Percentile(double p) const {
    if (count_ == 0) return 0;
    // The rank of the wanted frame: for 10 frames and p = 90 it is 9, so the answer is the first
    // bucket by which 9 frames have been counted.
    const double want = std::ceil(static_cast<double>(count_) * std::clamp(p, 0.0, 100.0) / 100.0);
    double seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += buckets_[static_cast<size_t>(b)];
        // At p = 0 the rank is 0, and the test on seen skips the empty buckets before the first
        // frame. The cap keeps a percentile from exceeding the longest frame: a lone 16.7 ms frame
        // reports 16.7, not 17.29.
        if (seen >= want && seen > 0) return std::min(Upper(b), max_);
    }
    return max_;
}

namespace {

// Grows `v` to hold at least `n` elements and writes all of its room once (constructing and
// dropping default elements), so that the pages are resident from now on.
template <typename T>
void ReserveResident(std::vector<T>& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(n);
    const std::size_t had = v.size();
    // Growing to the capacity, not to n, touches the whole block and cannot reallocate; shrinking
    // back keeps the capacity.
    v.resize(v.capacity());
    v.resize(had);
}

}  // namespace

void PlayReport::Prepare(double runMinutes, double sampleEvery) {
    constexpr std::size_t kMinSamples = 242;  // two hours at 30 s, and the first and last
    double wanted = static_cast<double>(kMinSamples);
    if (sampleEvery > 0 && runMinutes > 0) wanted = runMinutes * 60.0 / sampleEvery + 2.0;
    // Compared as doubles before the cast, so a huge run cannot overflow the integer. A day at 30
    // s wants 2882 samples; one hour wants 122 and is raised to 242.
    const std::size_t n = wanted >= static_cast<double>(kMaxSamples)
                              ? kMaxSamples
                              : std::max(kMinSamples, static_cast<std::size_t>(wanted));
    ReserveResident(samples, n);
    // A steady game buys about 1 200 times and fells 28 floors; a longer game only rests.
    ReserveResident(purchases, 2048);
    ReserveResident(floors, 64);
    ReserveResident(buildings, 8);
    ReserveResident(hourly, 64);
}

bool PlayReport::ThinSamplesIfFull() {
    // The test for empty covers a report that was never prepared, where size and capacity are both
    // 0.
    if (samples.size() < samples.capacity() || samples.empty()) return false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < samples.size(); i += 2)
        samples[kept++] = samples[i];
    // The capacity stays, so the next thinning comes at the same size: 242 samples become 121 and
    // fill up again.
    samples.resize(kept);
    return true;
}

void PlayReport::AddFrame(double ms) {
    frames.Add(ms);
    thisHour.Add(ms);
}

void PlayReport::CloseHour() {
    // An hour without frames leaves no entry, so closing twice in a row is harmless.
    if (thisHour.Count() == 0) return;
    hourly.push_back({thisHour.Percentile(50), thisHour.Percentile(90), thisHour.Percentile(99),
                      thisHour.Max(), thisHour.Count()});
    thisHour.Clear();
}

std::string PlayReport::ToJson() const {
    using nlohmann::json;
    json j;
    j["player"] = player;
    j["seed"] = seed;
    j["ads"] = ads;
    j["minutes"] = minutes;
    j["timeNote"] =
        "times are seconds of play from the player's start; a purchase's waitedSinceBest is how "
        "long the player saved for it: from the moment it became the player's best choice (or "
        "from the last purchase paid from the same purse, if that came later) to the tap that "
        "bought it; waitedSinceAffordable runs from the moment the purse first covered it";
    auto falls = [](const std::vector<FloorFall>& list) {
        // Starts as an array so that an empty list is written as [] and not as null.
        json a = json::array();
        for (const FloorFall& f : list)
            a.push_back({{"level", f.level},
                         {"floor", f.floor},
                         {"time", f.time},
                         {"coins", Number(f.coins)}});
        return a;
    };
    j["floors"] = falls(floors);
    j["buildings"] = falls(buildings);
    json p = json::array();
    for (const Purchase& b : purchases)
        p.push_back({{"time", b.time},
                     {"what", b.what},
                     {"level", b.level},
                     {"gameLevel", b.gameLevel},
                     {"currency", b.diamonds ? "diamond" : "coin"},
                     {"price", Number(b.price)},
                     {"gain", b.gain},
                     {"byVideo", b.byVideo},
                     {"waitedSinceBest", b.waitedSinceBest},
                     {"waitedSinceAffordable", b.waitedSinceAffordable}});
    j["purchases"] = p;
    json s = json::array();
    for (const Sample& x : samples)
        s.push_back({x.time, Number(x.coins), Number(x.income), x.level, x.floorsDown, x.rssKB});
    // Each sample is a bare row to keep the text short; these names must stay in the order of the
    // values pushed above.
    j["samplesColumns"] = {"time", "coins", "income", "level", "floorsDown", "rssKB"};
    j["samples"] = s;
    j["videos"] = videos;
    j["interstitials"] = interstitials;
    j["zombiesSent"] = zombiesSent;
    j["zombiesKilled"] = zombiesKilled;
    j["end"] = {{"time", endTime},
                {"level", endLevel},
                {"coins", Number(endCoins)},
                {"diamonds", endDiamonds}};
    j["frameMs"] = {{"p50", frames.Percentile(50)},
                    {"p90", frames.Percentile(90)},
                    {"p99", frames.Percentile(99)},
                    {"max", frames.Max()},
                    {"frames", frames.Count()}};
    json h = json::array();
    for (const HourFrames& x : hourly)
        h.push_back(
            {{"p50", x.p50}, {"p90", x.p90}, {"p99", x.p99}, {"max", x.max}, {"frames", x.frames}});
    j["frameMsByHour"] = h;
    return j.dump(1);
}

bool PlayReport::Write(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the report " + path;
        return false;
    }
    out << ToJson() << '\n';
    // Closing flushes what is still buffered, so a full disk may show only here; the stream is
    // therefore tested again afterwards.
    out.close();
    if (!out) {
        error = "writing the report " + path + " failed";
        return false;
    }
    return true;
}

}  // namespace app
