#pragma once
// Runs the floorfall executable with arguments, as a user would, and collects what it printed.
// Every run has a time limit, so a hang fails its test in seconds instead of stalling the suite.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct ProcessResult {
    int code;  // the exit status; -1 when it did not exit normally or ran out of time
    std::string output;
    bool timedOut = false;
};

// Longer than the slowest run any test makes under the sanitizers (a few seconds), far shorter
// than a stalled suite.
constexpr int kRunSeconds = 30;

// `env`: assignments such as "XDG_DATA_HOME=/tmp/x" put before the command, for that run only.
inline ProcessResult RunFloorfall(const std::string& args, const std::string& env = "",
                                  int seconds = kRunSeconds) {
    // coreutils' timeout sends TERM at the limit and KILL shortly after if that is ignored; it
    // exits 124 (137 after the KILL), which no floorfall run does.
    std::string cmd = (env.empty() ? "" : env + " ") + "timeout --kill-after=5 " +
                      std::to_string(seconds) + " " + std::string(FLOORFALL_EXECUTABLE) + " " +
                      args + " 2>&1";
    ProcessResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r.code == 124 || r.code == 137) {
        r.timedOut = true;
        r.code = -1;
        r.output += "\n[floorfall did not finish within " + std::to_string(seconds) + " s]\n";
    }
    return r;
}

}  // namespace testing_support
