#pragma once
// The autoplayer of a run with --autoplay: it joins once start-up is over, plays before each
// frame, hears how long each frame took, and at the end prints a summary and writes the report.
#include <chrono>
#include <memory>
#include <string>

namespace app {

class AutoPlayer;
struct Options;

class AutoplayHand {
public:
    explicit AutoplayHand(const Options& options);
    ~AutoplayHand();
    AutoplayHand(const AutoplayHand&) = delete;
    AutoplayHand& operator=(const AutoplayHand&) = delete;

    void Step(float dt);
    // Lets go of the screen, if held, and touches nothing this frame.
    void LetGo();
    // Around each frame: the time between the two is the frame's cost.
    void FrameStarts();
    void FrameEnds();
    // With --until-end: the last building has been down a few seconds, and the run may stop.
    bool Over() const;
    // Prints what the player did and writes its report; then it lets go. False when the report
    // could not be written (the message is printed).
    bool Finish();

private:
    bool on;
    bool untilEnd;
    std::string kind;
    std::string reportPath;
    std::string ads;
    double minutes = 0;
    std::unique_ptr<AutoPlayer> player;
    std::chrono::steady_clock::time_point frameStart;
};

}  // namespace app
