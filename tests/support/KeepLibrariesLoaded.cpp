// Linked into the sanitizer build's programs only (see CMakeLists.txt). Mesa's GL driver, which
// SDL loads and unloads at run time, keeps its caches reachable from its own static data until
// the process ends. Unloading the driver at exit unmaps that data before the leak check runs, so
// every such block is reported as a leak "in an unknown module", which no suppression can name.
// Keeping shared libraries mapped until exit lets the leak check see what is still reachable, and
// name the module of anything that is not.
extern "C" int dlclose(void* handle) {
    static_cast<void>(handle);
    return 0;
}
