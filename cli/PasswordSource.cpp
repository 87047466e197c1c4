#include "cli/PasswordSource.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "cli/CommandLine.h"

namespace tsr {

namespace {

void StripLineEnd(std::string& line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

}  // namespace

PasswordSource::PasswordSource(const CommandLine& commandLine)
    : m_file(commandLine.passwordFile), m_option(commandLine.password) {}

PasswordSource::~PasswordSource() {
    if (m_option) Wipe(*m_option);
}

void PasswordSource::Wipe(std::string& text) {
    volatile char* p = text.data();
    for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
    text.clear();
}

bool PasswordSource::Given(std::optional<std::string>& out, std::string& error) {
    out.reset();
    if (m_file) {
        std::ifstream in(*m_file, std::ios::binary);
        if (!in) {
            error = *m_file + ": the password file cannot be read (" + std::strerror(errno) + ")";
            return false;
        }
        std::string line;
        std::getline(in, line);
        if (in.bad()) {
            error = *m_file + ": the password file cannot be read";
            Wipe(line);
            return false;
        }
        StripLineEnd(line);
        out = std::move(line);
        return true;
    }
    if (m_option) {
        out = *m_option;
        return true;
    }
    if (const char* environment = std::getenv("TESSARY_PASSWORD")) {
        out = std::string(environment);
        return true;
    }
    return true;
}

bool PasswordSource::CanPrompt() { return ::isatty(STDIN_FILENO) == 1; }

std::optional<std::string> PasswordSource::Prompt(const std::string& fileName, bool again) {
    // Echo goes off before the prompt shows, and without flushing input, so that an answer typed
    // or pasted the moment the prompt appears is neither shown nor lost.
    termios saved{};
    const bool haveTerminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (haveTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::fprintf(stderr, again ? "Wrong password; try again for %s: " : "Password for %s: ", fileName.c_str());
    std::fflush(stderr);
    std::string line;
    bool gotLine = false;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        gotLine = true;
        if (c == '\n') break;
        line.push_back(c);
    }
    if (haveTerminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    if (!gotLine) {
        std::fputc('\n', stderr);
        return std::nullopt;
    }
    StripLineEnd(line);
    return line;
}

}  // namespace tsr
