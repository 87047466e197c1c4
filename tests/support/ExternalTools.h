#pragma once
// Running the independent readers and writers that tests check our files with (xmllint, gsf,
// LibreOffice, ssconvert, Python's olefile, zipfile, xlrd and msoffcrypto-tool), and finding out
// whether one is installed, so that a test without its tool skips instead of failing.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tsr::testing {

struct ToolRun {
    int status = -1;  // exit status, or -1 when the command did not run or did not exit normally
    std::string output;  // standard output and standard error together
};

// What /proc says of a process: its parent, process group and session, or nothing (all 0) when it
// is gone or a zombie.
struct ProcessEntry {
    long parent = 0, group = 0, session = 0;
};
inline ProcessEntry ProcessEntryOf(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (pid <= 0 || !std::getline(stat, line) || line.rfind(')') == std::string::npos) return {};
    // After the name in parentheses: state, parent, process group, session.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state;
    ProcessEntry entry;
    rest >> state >> entry.parent >> entry.group >> entry.session;
    return state == "Z" ? ProcessEntry{} : entry;
}

// Every live process of the session with that id (a command's programs stay in its session
// whatever process groups they make, as timeout makes one of its own).
inline std::vector<pid_t> ProcessesOfSession(pid_t session) {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid > 0 && ProcessEntryOf(pid).session == session) found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// Ends every process of the session: SIGKILL, again until none is left (one may have been forking
// while the first went out), for at most a few seconds.
inline void EndSession(pid_t session) {
    for (int round = 0; round < 200; ++round) {
        const std::vector<pid_t> left = ProcessesOfSession(session);
        if (left.empty()) return;
        for (pid_t pid : left) ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// How long a command line may run when its caller names no bound (past the longest LibreOffice
// conversion a test allows itself), and how long its programs then have between SIGTERM and
// SIGKILL, or, once the shell has ended, before those still holding its output are ended.
inline constexpr double kShellBoundSeconds = 3600;
inline constexpr double kShellGraceSeconds = 10;

// Runs a shell command line, collecting everything it prints, the standard error of every command
// in the line included. The line runs in a session of its own, and the bound is real for all of
// it: past the bound every program of the session gets SIGTERM and, a grace later, SIGKILL, so a
// program that ignores SIGTERM, or one that a `timeout` left running when the program it watched
// ended, cannot hold the test. A program still holding the output a grace after the shell ended
// (what LibreOffice's office process does when its launcher goes) is ended; one that let go of it
// (a server a test starts in the background, its output in a file) is left to run.
inline ToolRun RunShell(const std::string& command, double seconds = kShellBoundSeconds) {
    ToolRun run;
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string line = "(" + command + "\n) 2>&1";
    char shellName[] = "sh", dashC[] = "-c";
    char* arguments[] = {shellName, dashC, line.data(), nullptr};
    pid_t shell = 0;
    const int spawned = posix_spawn(&shell, "/bin/sh", &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return run;
    }
    using Clock = std::chrono::steady_clock;
    const auto span = [](double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    };
    const Clock::time_point deadline = Clock::now() + span(seconds);
    Clock::time_point killAt{}, shellEnded{};
    bool open = true, exited = false, terminated = false, overran = false;
    int status = 0;
    std::array<char, 4096> buffer{};
    while (open || !exited) {
        if (open) {
            pollfd readable{output[0], POLLIN, 0};
            if (poll(&readable, 1, 100) > 0) {
                const ssize_t n = read(output[0], buffer.data(), buffer.size());
                if (n > 0) run.output.append(buffer.data(), size_t(n));
                else if (n == 0 || errno != EINTR) open = false;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const Clock::time_point now = Clock::now();
        if (!exited && waitpid(shell, &status, WNOHANG) == shell) {
            exited = true;
            shellEnded = now;
        }
        if (!terminated && now >= deadline) {
            for (pid_t pid : ProcessesOfSession(shell)) ::kill(pid, SIGTERM);
            terminated = overran = true;
            killAt = now + span(kShellGraceSeconds);
        }
        if ((terminated && now >= killAt) || (exited && open && now >= shellEnded + span(kShellGraceSeconds))) {
            EndSession(shell);
            terminated = true;
            killAt = now;
        }
        // A program out of reach (one that made a session of its own) still holding the output:
        // what it printed so far is the answer.
        if (open && terminated && now >= killAt + span(kShellGraceSeconds)) open = false;
    }
    close(output[0]);
    if (overran) EndSession(shell);
    run.status = !overran && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

// LibreOffice's conversion of the named files (quoted as the shell takes them) of a folder into
// the format, written into its lo/ folder, with a profile of the folder's own.
inline ToolRun ConvertWithLibreOffice(std::string folder, const std::string& format, const std::string& names) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return RunShell("cd '" + folder + "' && mkdir -p lo && timeout -k 10 180 soffice --headless --norestore " +
                    "-env:UserInstallation=file://" + folder + "/profile --convert-to " + format + " --outdir lo " +
                    names + " 2>&1");
}

}  // namespace tsr::testing
