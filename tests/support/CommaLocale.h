#pragma once
// Switches the C library, for the life of the object, to a language that writes decimal commas
// (German): an installed locale if there is one, else one built from the system's locale
// sources into a folder of the test's. Numbers the game writes must not notice.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

class CommaLocale {
public:
    explicit CommaLocale(const std::filesystem::path& buildDir) {
        const char* old = std::getenv("LOCPATH");
        hadPath_ = old != nullptr;
        if (old) oldPath_ = old;
        active_ = Switch(buildDir) && std::localeconv()->decimal_point == std::string(",");
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        if (hadPath_)
            setenv("LOCPATH", oldPath_.c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False when no such locale could be had on this machine.
    bool active() const { return active_; }

private:
    static bool Switch(const std::filesystem::path& dir) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_ALL, name)) return true;
        if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) return false;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::filesystem::path built = dir / "de_DE.UTF-8";
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + built.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1 || !std::filesystem::exists(built)) return false;
        setenv("LOCPATH", dir.c_str(), 1);
        return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }

    bool active_ = false;
    bool hadPath_ = false;
    std::string oldPath_;
};

}  // namespace testing_support
