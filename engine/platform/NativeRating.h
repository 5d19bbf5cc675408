#pragma once
// The phone's own rating flow (the store's in-app review). This platform has none: opening it
// logs the request and counts it, so a run and its tests can see that the player was sent there.
namespace engine {

class NativeRating {
public:
    // Opens the rating flow; whether the player rates is never reported back.
    static void ShowRate();
    // How many times the flow was opened in this run.
    static int ShowCount();
};

}  // namespace engine
