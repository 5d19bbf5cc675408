/*
 * Passes messages at or above the minimum level to one replaceable sink. LogCapture puts itself in
 * as that sink for its lifetime and then restores the one it found, so captured messages don't
 * reach the earlier sink, and nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

void DefaultSink(LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

struct LogState {
    Log::Sink sink = DefaultSink;
    LogLevel minimum = LogLevel::Info;
};

// Built on first use, so logging also works while other files' static objects are being
// initialised.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (static_cast<int>(level) < static_cast<int>(s.minimum)) return;
    s.sink(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(State().sink);
    // An empty std::function would throw when Write calls it, so the default takes its place.
    State().sink = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the capture must stay at one address. The text is copied because
    // the view may not outlive the call.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
        entries_.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view message) const {
    for (const Entry& e : entries_)
        if (e.message.find(message) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    for (const Entry& e : entries_)
        if (e.level == level && e.message.find(message) != std::string::npos) return true;
    return false;
}

// Counts entries, not occurrences: a message that contains the text twice adds one.
int LogCapture::Count(std::string_view message) const {
    int n = 0;
    for (const Entry& e : entries_)
        if (e.message.find(message) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
