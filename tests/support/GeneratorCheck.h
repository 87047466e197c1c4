#pragma once
// Runs a source generator of scripts/generate in its --check mode, for the tests that keep the
// generated sources in step with their tables.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tsr::testing {

struct GeneratorRun {
    int status = -1;  // the exit status; -1 when the generator did not run to an exit
    std::string output;  // what it wrote, standard error included
};

// The system's interpreter when there is one: a version manager's python3 on the PATH can take
// seconds to start. Empty when no python3 is installed.
inline std::string Python3() {
    if (access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
    return std::system("command -v python3 >/dev/null 2>&1") == 0 ? "python3" : "";
}

inline bool HavePython3() { return !Python3().empty(); }

inline GeneratorRun RunGeneratorCheck(const std::string& script) {
    GeneratorRun run;
    const std::string command = Python3() + " '" + script + "' --check 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, read);
    const int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

}  // namespace tsr::testing
