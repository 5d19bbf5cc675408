#pragma once
// What one autoplayed run did, kept as it happens and written as JSON at the end: when each floor
// and each building fell and the coins then, every purchase with its price, how long the player
// waited for it and what it expected to gain, the videos and interstitials, the zombies sent and
// killed, the coins and floor sampled over time, and how long the frames took.
//
// Times are the player's own clock: seconds of play as the person at the screen lives them,
// frozen dialogs included (the game's scaled time stops while one is open).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Frame times in a fixed set of logarithmic buckets: percentiles without keeping every frame,
// so a day-long run keeps a flat memory.
class FrameTimes {
public:
    void Add(double ms);
    void Clear();
    long Count() const { return count_; }
    // The upper edge of the bucket the p-th percentile (0..100) falls in, in milliseconds.
    double Percentile(double p) const;
    double Max() const { return max_; }

private:
    static constexpr int kBuckets = 480;  // 1 µs up to about 30 s, 5 % apart
    static int Bucket(double ms);
    static double Upper(int bucket);
    std::array<std::uint32_t, kBuckets> buckets_{};
    long count_ = 0;
    double max_ = 0;
};

struct FloorFall {
    int level = 0;
    int floor = 0;
    double time = 0;
    double coins = 0;
};

struct Purchase {
    double time = 0;
    std::string what;   // "upgrade Revenue", "unlock Speed", "zombie Speed", "floor 3"
    int level = 0;      // the level it brought (the floor's number for a floor)
    int gameLevel = 0;  // the building it was bought in
    bool diamonds = false;
    double price = 0;
    double gain = 0;  // the player's own estimate: relative rise of its progress rate
    double waitedSinceBest = 0;
    double waitedSinceAffordable = 0;
    bool byVideo = false;
};

struct Sample {
    double time = 0;
    double coins = 0;
    double income = 0;
    int level = 0;
    int floorsDown = 0;  // floors fallen over the whole game so far
    long rssKB = 0;      // the process's resident memory then (0 where the system does not say)
};

// The resident memory of this process in KB, from /proc; 0 where there is none.
long ResidentKB();

class PlayReport {
public:
    std::string player;
    std::uint64_t seed = 0;
    std::string ads;
    double minutes = 0;

    std::vector<FloorFall> floors;
    std::vector<FloorFall> buildings;  // the top floor's fall: the building is down
    std::vector<Purchase> purchases;
    std::vector<Sample> samples;
    int videos = 0;
    int interstitials = 0;
    int zombiesSent = 0;
    int zombiesKilled = 0;
    double endTime = 0;
    int endLevel = 0;
    double endCoins = 0;
    int endDiamonds = 0;
    FrameTimes frames;
    // One set of percentiles for every hour of play, for a long run to show they stay steady.
    struct HourFrames {
        double p50 = 0, p90 = 0, p99 = 0, max = 0;
        long frames = 0;
    };
    std::vector<HourFrames> hourly;
    FrameTimes thisHour;

    // Sets aside the room of a run of `runMinutes` with a sample every `sampleEvery` seconds
    // (at least two hours' worth, at most kMaxSamples), and the purchases and floors of a
    // whole game, and writes every byte of it once now: a long run then fills memory it
    // already holds instead of growing its vectors, so its resident memory stays flat.
    void Prepare(double runMinutes, double sampleEvery);
    // When the samples' room is full, keeps every other sample (the first included) and says
    // so: the caller then samples half as often. Returns false while there is room.
    bool ThinSamplesIfFull();
    static constexpr std::size_t kMaxSamples = 6144;  // 51 hours at 30 s, 245 KB

    void AddFrame(double ms);
    // Closes the hour's frame figures (called on the hour and at the end).
    void CloseHour();

    std::string ToJson() const;
    // Writes the JSON to `path`; false with `error` naming the file when it cannot.
    bool Write(const std::string& path, std::string& error) const;
};

}  // namespace app
