#include "tests_alloc/AllocCounter.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace alloc_check {
namespace {

// Plain globals, not function-local statics: operator new runs before main and must not
// itself allocate to reach them.
bool counting = false;
bool inTrace = false;
long traceLeft = 0;
Counts counts;
sqlite3_mem_methods sqliteDefault;

bool StartsWith(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// The standard library's own frames say nothing about who asked.
bool IsLibraryFrame(const char* name) {
    return StartsWith(name, "std::") || StartsWith(name, "void std::") ||
           StartsWith(name, "__gnu_cxx::") || StartsWith(name, "operator new") ||
           StartsWith(name, "nlohmann::") || std::strchr(name, '(') == name;
}

// Prints who asked, one frame a line, from the first frame of ours up to the frame loop.
// Counting is off meanwhile: the printing allocates.
void Trace(const char* what, std::size_t size) {
    inTrace = true;
    void* frames[48];
    int n = backtrace(frames, 48);
    char** symbols = backtrace_symbols(frames, n);
    std::fprintf(stderr, "allocation %s of %zu bytes:\n", what, size);
    int printed = 0;
    for (int i = 1; symbols && i < n && printed < 10; ++i) {
        // "binary(mangled+0x12) [0x...]": demangle the part between '(' and '+'.
        char* open = std::strchr(symbols[i], '(');
        char* plus = open ? std::strchr(open, '+') : nullptr;
        if (!open || !plus || plus == open + 1) continue;  // no name: our counter or libc
        *plus = '\0';
        int status = 0;
        char* name = abi::__cxa_demangle(open + 1, nullptr, nullptr, &status);
        const char* shown = status == 0 && name ? name : open + 1;
        bool outside = StartsWith(shown, "testing::") || StartsWith(shown, "main");
        bool last = outside || StartsWith(shown, "engine::App::Frame");
        if (!outside && !IsLibraryFrame(shown)) {
            std::fprintf(stderr, "    %s\n", shown);
            ++printed;
        }
        std::free(name);
        if (last) break;
    }
    std::free(symbols);
    inTrace = false;
}

void Note(long& counter, const char* what, std::size_t size) {
    if (!counting || inTrace) return;
    ++counter;
    if (traceLeft > 0) {
        --traceLeft;
        Trace(what, size);
    }
}

void* SqliteMalloc(int n) {
    Note(counts.sqlite, "by SQLite", static_cast<std::size_t>(n));
    return sqliteDefault.xMalloc(n);
}
void* SqliteRealloc(void* p, int n) {
    Note(counts.sqlite, "by SQLite (realloc)", static_cast<std::size_t>(n));
    return sqliteDefault.xRealloc(p, n);
}

void* Allocate(std::size_t size) {
    Note(counts.news, "by operator new", size);
    // malloc, which the address sanitizer intercepts, so its checks still see every block.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Note(counts.news, "by aligned operator new", size);
    std::size_t a = static_cast<std::size_t>(align);
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void InstallSqliteCounter() {
    sqlite3_config(SQLITE_CONFIG_GETMALLOC, &sqliteDefault);
    sqlite3_mem_methods counted = sqliteDefault;
    counted.xMalloc = SqliteMalloc;
    counted.xRealloc = SqliteRealloc;
    sqlite3_config(SQLITE_CONFIG_MALLOC, &counted);
}

void Begin() {
    counts = {};
    const char* trace = std::getenv("FLOORFALL_ALLOC_TRACE");
    traceLeft = trace ? std::atol(trace) : 0;
    if (traceLeft > 0) {
        // backtrace loads its unwinder on first use; do that outside the window.
        void* frame[1];
        backtrace(frame, 1);
    }
    counting = true;
}

Counts End() {
    counting = false;
    return counts;
}

}  // namespace alloc_check

// The replacements count and hand over to malloc and free. The sized and aligned deletes are
// all spelled out: the library's own would pair with its own new, not these.
void* operator new(std::size_t n) {
    return alloc_check::Allocate(n);
}
void* operator new[](std::size_t n) {
    return alloc_check::Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return alloc_check::Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return alloc_check::Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return alloc_check::AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return alloc_check::AllocateAligned(n, a);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return alloc_check::AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return alloc_check::AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
