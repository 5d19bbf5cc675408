#pragma once
// --open NAME puts one window up over the main screen, to look at it (the dialogs' gallery in
// docs/ is made this way). The window opens through the window manager once the main screen is
// up; in a run of set length not before its last 1.5 s, so that the game has played meanwhile and
// the window shows what a player would see. From then on the autoplaying hand rests: its presses
// would land on the dialog.
#include <string>

namespace app {

class OpenWindowFlag {
public:
    static constexpr long kShownFrames = 90;

    // `name` empty: the flag was not given and Step does nothing. `frames` 0: no set length.
    OpenWindowFlag(std::string name, long frames);

    // Before each frame; `frame` counts the frames run so far.
    void Step(long frame);
    bool opened() const { return opened_; }
    // At the end of a run: false, with a line on stderr, when the window was asked for and never
    // came up.
    bool Finish() const;

private:
    std::string name_;
    long frames_;
    bool opened_ = false;
    bool failed_ = false;
};

// Whether `name` is a window the game can make (its template "ui/Win_" + name is there); if not,
// `error` says which.
bool WindowExists(const std::string& name, std::string& error);

}  // namespace app
