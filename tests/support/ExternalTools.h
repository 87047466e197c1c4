#pragma once
// Running the independent readers and writers that tests check our files with (xmllint, gsf,
// LibreOffice, ssconvert, Python's olefile, zipfile, xlrd and msoffcrypto-tool), and finding out
// whether one is installed, so that a test without its tool skips instead of failing.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace tsr::testing {

struct ToolRun {
    int status = -1;  // exit status, or -1 when the command did not run or did not exit normally
    std::string output;  // standard output and standard error together
};

// Runs a shell command line, collecting everything it prints, the standard error of every command
// in the line included.
inline ToolRun RunShell(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen(("(" + command + "\n) 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Whether the shell finds a command of this name on the path.
inline bool HaveCommand(const std::string& name) { return RunShell("command -v '" + name + "'").status == 0; }

// Whether the program at this path exists and may be run.
inline bool HaveProgram(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The checker scripts under tests/fixtures exit with this status when the tool they drive is not
// installed: the test skips.
inline constexpr int kToolMissing = 77;

// The interpreter for the Python checkers: the system's, which the bootstrap gives the packages
// they import and which starts at once, where a version manager's shim on the path is slow.
inline std::string PythonProgram() { return HaveProgram("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

inline bool HavePython() { return HaveProgram("/usr/bin/python3") || HaveCommand("python3"); }

// Whether Python imports this module. A shard asks about the same few modules test after test and
// each probe starts the interpreter (openpyxl's import alone is a fifth of a second), so an answer
// is kept for the rest of the process: a module is installed or not for the whole run. A probe
// that did not exit normally (no shell, a signal) answers no and is asked again next time.
inline bool HavePythonModule(const std::string& module) {
    static std::mutex answersLock;
    static std::map<std::string, bool> answers;
    const std::lock_guard<std::mutex> hold(answersLock);
    if (const auto known = answers.find(module); known != answers.end()) return known->second;
    const int status = RunShell(PythonProgram() + " -c 'import " + module + "'").status;
    if (status >= 0) answers.emplace(module, status == 0);
    return status == 0;
}

// Runs a Python checker: the script and its arguments as a command line. Without Python the run
// ends as the checker ends without its tool.
inline ToolRun RunPythonChecker(const std::string& scriptAndArguments) {
    if (!HavePython()) return ToolRun{kToolMissing, "python3 is not installed"};
    return RunShell(PythonProgram() + " " + scriptAndArguments);
}

}  // namespace tsr::testing
