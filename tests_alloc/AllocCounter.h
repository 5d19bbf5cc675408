#pragma once
// Counts heap allocations inside a window, for the checks that the frame loop allocates nothing
// once it has settled. Every operator new of this program is counted, and so is every block
// SQLite asks for (it allocates with malloc, not new). FLOORFALL_ALLOC_TRACE=n prints the call
// stack of the first n allocations in a window, so a failure says where to look.
namespace alloc_check {

struct Counts {
    long news = 0;    // operator new, every form
    long sqlite = 0;  // SQLite's own mallocs and reallocs
    long total() const { return news + sqlite; }
};

// Before the first use of SQLite: routes its allocator through the counter.
void InstallSqliteCounter();

void Begin();
Counts End();

}  // namespace alloc_check
