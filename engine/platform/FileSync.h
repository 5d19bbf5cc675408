#pragma once
// Brings what the game wrote to its files into lasting storage. On a desktop the file system is
// lasting already and this does nothing; in a browser the save folder lives in memory and is
// copied to the page's IndexedDB after each change, one copy at a time.
namespace engine {

class FileSync {
public:
    // A file in the save folder changed: start a copy (or, while one runs, one more after it).
    static void Changed();
};

}  // namespace engine
