#pragma once
// Running the independent readers (LibreOffice, xlrd, ssconvert, msoffcrypto-tool) from tests.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace tsr::xlstest {

struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs a shell command, capturing standard output and error together.
inline ToolRun Shell(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace tsr::xlstest
