/*
 * Starts the program in a child process in one of two ways and reports what it printed and how it
 * ended. Both ways build the argument and environment arrays before forking, so the child only has
 * to set up its descriptors and call execve. The plain way sends each output stream to a file and
 * reads the files back after the exit; the terminal way reads one merged stream from a
 * pseudo-terminal while the program runs, answering or interrupting it once the prompt appears.
 * The text helpers at the end bring exported text into a form that can be compared.
 */
#include "TessaryRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace tsr::testing {

namespace {

std::vector<std::string> ChildEnvironment(const Environment& extra) {
    std::vector<std::string> result;
    // A variable the caller names replaces the inherited one.
    auto named = [&](std::string_view entry) {
        // An inherited password is dropped even when the caller names none, so the shell that runs
        // the tests cannot change a result.
        if (entry.starts_with("TESSARY_PASSWORD=")) return true;
        // The name must be followed by '=': naming TESSARY_RESOURCES leaves an inherited
        // TESSARY_RESOURCES_X=1 alone. The size check comes first because it keeps the index
        // inside the entry.
        for (const auto& pair : extra)
            if (entry.size() > pair.first.size() && entry.starts_with(pair.first) && entry[pair.first.size()] == '=')
                return true;
        return false;
    };
    for (char** entry = environ; *entry; ++entry) {
        if (!named(*entry)) result.emplace_back(*entry);
    }
    // An empty value gives "NAME=", a variable that is set but empty, not one that is removed.
    for (const auto& [name, value] : extra) result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the strings' own buffers, so the strings must outlive the result and stay
// unchanged until execve. The closing null is how execve finds the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// An exit with 3 gives 3; an end by a signal gives -1, which no exit status can equal.
int DecodeStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

}  // namespace

std::string TessaryPath() { return std::string(TSR_BINARY_DIR) + "/cli/tessary"; }

std::string Fixture(const std::string& name) { return FixturePath("cli/" + name); }

TessaryRun RunTessary(const std::vector<std::string>& arguments, const Environment& environment,
                      const std::string& program) {
    TemporaryFolder capture;
    // With files instead of pipes, the program can print any amount without the parent having to
    // read along.
    const std::string outPath = capture.native("out"), errPath = capture.native("err");
    std::vector<std::string> argv = {program.empty() ? TessaryPath() : program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = ChildEnvironment(environment);
    std::vector<char*> argvPointers = Pointers(argv), envPointers = Pointers(envp);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 127 is also the status when execve fails, so a run that reports it most likely never
        // started the program.
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setsid();  // no controlling terminal either
        ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
        ::_exit(127);
    }
    int raw = 0;
    // wait4 gives the usage of this one child, where getrusage would mix in the earlier ones.
    // Linux counts ru_maxrss in kilobytes.
    struct rusage usage {};
    ::wait4(pid, &raw, 0, &usage);
    TessaryRun run;
    run.status = DecodeStatus(raw);
    run.peakKilobytes = usage.ru_maxrss;
    run.out = ReadFileText(outPath);
    run.err = ReadFileText(errPath);
    return run;
}

TessaryRun RunTessaryOnTerminal(const std::vector<std::string>& arguments, const std::string& promptText,
                                const std::string& answer, bool interrupt) {
    std::vector<std::string> argv = {TessaryPath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = ChildEnvironment({});
    std::vector<char*> argvPointers = Pointers(argv), envPointers = Pointers(envp);
    int master = -1;
    // The child gets the terminal as its input, output and error at once, so everything it prints
    // lands in out and err stays empty.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    if (pid == 0) {
        ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
        ::_exit(127);
    }
    TessaryRun run;
    bool answered = false;
    for (;;) {
        // The minute starts anew with each piece of output, so it limits silence and not the whole
        // run.
        pollfd poller{master, POLLIN, 0};
        // A program that waits for an answer that never comes must fail the test, not hang it.
        if (::poll(&poller, 1, 60000) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO once the child has closed the terminal
        run.out.append(buffer, size_t(n));
        // The search covers all the text so far, since a prompt may arrive split over two reads.
        // The flag keeps a repeated prompt from being answered again.
        if (!answered && run.out.find(promptText) != std::string::npos) {
            answered = true;
            if (interrupt) {
                ::kill(pid, SIGTERM);
                continue;
            }
            // The newline completes the line, as the Enter key would.
            const std::string line = answer + "\n";
            if (::write(master, line.data(), line.size()) != ssize_t(line.size())) break;
        }
    }
    // The master end still sees the terminal's settings once the program has let go of it.
    termios settings{};
    if (::tcgetattr(master, &settings) == 0) run.echoAfterExit = (settings.c_lflag & ECHO) != 0;
    ::close(master);
    // The terminal closes a moment before the program has exited, longer on a loaded machine:
    // only a program still running a minute after it went quiet is stopped.
    int raw = 0;
    pid_t waited = 0;
    // 600 tries of 100 ms make the minute; waitpid returns 0 as long as the program runs.
    for (int tries = 0; tries < 600 && (waited = ::waitpid(pid, &raw, WNOHANG)) == 0; ++tries) ::usleep(100000);
    if (waited == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &raw, 0);
    }
    run.status = DecodeStatus(raw);
    return run;
}

// For example "  a \t b \r\n\r\nc" becomes "a b" and "c": the leading blanks find an empty line,
// the inner run becomes one space, and the second line end finds nothing to store.
std::vector<std::string> NormalisedTextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    bool space = false;
    auto endLine = [&] {
        if (!line.empty()) lines.push_back(line);
        line.clear();
        space = false;
    };
    const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r' || c == '\f') {
            endLine();
        } else if (c == ' ' || c == '\t' || c == '\v') {
            // A blank is only remembered here and written before the next visible character, so
            // blanks at the end of a line vanish with it.
            space = !line.empty();
        } else {
            if (space) line += ' ';
            space = false;
            line += c;
        }
    }
    // The last line may have no line end of its own.
    endLine();
    return lines;
}

std::string JoinedTextLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
    return joined;
}

}  // namespace tsr::testing
