#pragma once
// A process locale with a decimal comma, for tests of readings and writings that must not follow
// the process locale. Needs TSR_BINARY_DIR (every test target defines it) and localedef.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/Files.h"

namespace tsr::testing {

// A locale whose decimal point is a comma and whose thousands separator is a full stop, made
// with localedef from a few lines written here, so that no installed locale is needed.
inline void BuildCommaLocale(const std::string& folder) {
    // Test processes run side by side: each builds its own copy and moves it into place whole.
    const std::string own = folder + "/building-" + std::to_string(getpid());
    if (std::system(("mkdir -p '" + own + "'").c_str()) != 0) return;
    std::string charmap = "<code_set_name> ASCII-TEST\nCHARMAP\n";
    char line[32];
    for (int c = 0; c < 128; ++c) {
        std::snprintf(line, sizeof line, "<U%04X> /x%02x\n", c, c);
        charmap += line;
    }
    charmap += "END CHARMAP\n";
    WriteFileText(own + "/charmap", charmap);
    WriteFileText(own + "/source",
                  "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    // localedef warns about the categories left out, and exits non-zero, but writes the locale.
    const std::string command = "localedef -c -f '" + own + "/charmap' -i '" + own + "/source' '" + own +
                                "/comma' >/dev/null 2>&1; mv -T '" + own + "/comma' '" + folder +
                                "/comma' 2>/dev/null; rm -rf '" + own + "'";
    (void)std::system(command.c_str());
}

inline const char* ActivateCommaLocale() {
    const std::string folder = std::string(TSR_BINARY_DIR) + "/test-locales";
    // Asked only once it is there: the C library remembers a failed look-up for the process.
    if (access((folder + "/comma/LC_NUMERIC").c_str(), R_OK) != 0) BuildCommaLocale(folder);
    setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_ALL, "comma") ? "comma" : nullptr;
}

}  // namespace tsr::testing
