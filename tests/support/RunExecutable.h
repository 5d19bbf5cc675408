#pragma once
// Runs the floorfall executable with arguments, as a user would, and collects what it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct ProcessResult {
    int code;  // the exit status; -1 when it did not exit normally
    std::string output;
};

// `env`: assignments such as "XDG_DATA_HOME=/tmp/x" put before the command, for that run only.
inline ProcessResult RunFloorfall(const std::string& args, const std::string& env = "") {
    std::string cmd =
        (env.empty() ? "" : env + " ") + std::string(FLOORFALL_EXECUTABLE) + " " + args + " 2>&1";
    ProcessResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testing_support
