/*
 * Finds the password for a protected input and decides what follows when a read fails. A caller
 * first takes what Given offers without asking, tries the read, and on failure passes the outcome
 * to NextAttempt, which either prompts for another password or ends with one line on standard
 * error. The caller owns the prompt counter and the current password, so both must be carried
 * unchanged from one attempt to the next. Passwords from any of the sources pass through
 * CheckLength before they are handed back for use.
 */
#include "cli/PasswordSource.h"

#include <termios.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Interruption.h"
#include "cli/TessaryCommands.h"

namespace tsr {

namespace {

void StripLineEnd(std::string& line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

// UTF-16 units, as the formats count a password's characters; bytes that are no UTF-8 count one each.
size_t CharacterCount(const std::string& text) {
    // Continuation bytes add nothing, and a lead byte of 0xF0 or more stands for a surrogate pair.
    // So "é" followed by an emoji is six bytes but counts 1 + 2 = 3.
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;
        count += c >= 0xF0 ? 2 : 1;
    }
    return count;
}

// The first line of a password file, without its line end. Only the first line counts, and no
// password is longer than kMaxPasswordFileLine: a file without a line end (a device, a huge file)
// is not read on and on.
bool ReadPasswordFileLine(const std::string& file, std::string& line, std::string& error) {
    constexpr size_t kMaxPasswordFileLine = PasswordSource::kMaxPasswordFileLine;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = file + ": the password file cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    bool ended = false;
    char buffer[256];
    while (!ended && line.size() < kMaxPasswordFileLine) {
        // The request shrinks to the room left, so line never grows past the limit.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, kMaxPasswordFileLine - line.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept before close, which may set errno itself.
            const int cause = errno;
            ::close(fd);
            PasswordSource::Wipe(line);
            error = file + ": the password file cannot be read (" + std::strerror(cause) + ")";
            return false;
        }
        // End of file without a line end is accepted as a whole line; an empty file therefore
        // yields an empty password, not an error.
        if (n == 0) break;
        const char* newline = static_cast<const char*>(std::memchr(buffer, '\n', size_t(n)));
        line.append(buffer, newline ? size_t(newline - buffer) : size_t(n));
        ended = newline != nullptr;
    }
    // A first line that fills the limit exactly may still end right after it.
    if (!ended && line.size() == kMaxPasswordFileLine) {
        char next = 0;
        ssize_t n;
        while ((n = ::read(fd, &next, 1)) < 0 && errno == EINTR) {
        }
        ended = n == 0 || next == '\n';
    }
    ::close(fd);
    // Writes through a volatile pointer are not dropped by the compiler, though buffer is never
    // read again.
    volatile char* wipe = buffer;
    for (size_t i = 0; i < sizeof buffer; ++i) wipe[i] = 0;
    if (!ended && line.size() >= kMaxPasswordFileLine) {
        PasswordSource::Wipe(line);
        error =
            file + ": the password file's first line is longer than " + std::to_string(kMaxPasswordFileLine) + " bytes";
        return false;
    }
    StripLineEnd(line);
    return true;
}

}  // namespace

// Both values are copied, so the command line need not outlive this object.
PasswordSource::PasswordSource(const CommandLine& commandLine)
    : m_file(commandLine.passwordFile), m_option(commandLine.password) {}

// Only the option holds a password; m_file is a path.
PasswordSource::~PasswordSource() {
    if (m_option) Wipe(*m_option);
}

// The bytes are overwritten before clear, which alone would only set the length to zero and leave
// them in the buffer.
void PasswordSource::Wipe(std::string& text) {
    volatile char* p = text.data();
    for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
    text.clear();
}

// The first source present decides: an unreadable password file is an error and does not fall back
// to the option or the environment. An empty password still counts as given, since out then holds
// a value.
bool PasswordSource::Given(std::optional<std::string>& out, std::string& error) {
    out.reset();
    std::string source;
    if (m_file) {
        std::string line;
        if (!ReadPasswordFileLine(*m_file, line, error)) return false;
        out = std::move(line);
        source = *m_file;
    } else if (m_option) {
        out = *m_option;
        source = "--password";
    } else if (const char* environment = std::getenv("TESSARY_PASSWORD")) {
        out = std::string(environment);
        source = "TESSARY_PASSWORD";
    }
    if (CheckLength(out, error)) return true;
    // CheckLength does not know where the password came from, so the source is put in front here;
    // errors from the password file already name it.
    error = source + ": " + error;
    return false;
}

// No password passes. Prompt's cut at 1024 bytes cannot make an overlong answer pass: UTF-8 needs
// at most three bytes per unit, so that many bytes still count about 341, above 255.
bool PasswordSource::CheckLength(std::optional<std::string>& password, std::string& error) {
    if (!password || CharacterCount(*password) <= kMaxPasswordCharacters) return true;
    Wipe(*password);
    password.reset();
    error = "the password is longer than " + std::to_string(kMaxPasswordCharacters) +
            " characters, the most an office file's password can have";
    return false;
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
        // With ECHO off, ECHONL still shows the Enter key's line end, so later output starts on a
        // new line.
        quiet.c_lflag |= ECHONL;
        // Registered before echo goes off, so a signal in between finds the settings to restore.
        // It is withdrawn before returning, because saved is local to this call.
        Interruption::RestoreTerminalOnSignal(&saved);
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
        // Tells a bare Enter, which returns an empty password, from end of input, which returns
        // nullopt.
        gotLine = true;
        if (c == '\n') break;
        // Typing goes on past the limit, but nothing more is kept; the length check refuses it.
        if (line.size() < kMaxPasswordFileLine) line.push_back(c);
    }
    if (haveTerminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        Interruption::RestoreTerminalOnSignal(nullptr);
    }
    if (!gotLine) {
        std::fputc('\n', stderr);
        return std::nullopt;
    }
    StripLineEnd(line);
    return line;
}

PasswordSource::AfterFailure PasswordSource::NextAttempt(const std::string& path, bool needed, bool wrong, bool given,
                                                         int& prompts, std::optional<std::string>& password) {
    using TessaryCommands::Fail;
    if (!needed && !wrong) return AfterFailure::NotPassword;
    // A wrong password is asked for again only if it came from a prompt. After needed, wrong,
    // wrong the counter stands at 3, so a third wrong answer falls through to the final message.
    if ((needed || prompts > 0) && !given && CanPrompt() && prompts < kPromptAttempts) {
        if (password) Wipe(*password);
        password = Prompt(path, wrong);
        ++prompts;
        if (!password) {
            Fail(path, "password needed (none was entered)");
            return AfterFailure::Stop;
        }
        std::string tooLong;
        if (CheckLength(password, tooLong)) return AfterFailure::Again;
        // An overlong answer ends the attempts even if some are left.
        Fail(path, tooLong);
        return AfterFailure::Stop;
    }
    Fail(path, needed ? "password needed (give it with --password-file F, TESSARY_PASSWORD or at the prompt on a "
                        "terminal)"
                      : "wrong password");
    return AfterFailure::Stop;
}

}  // namespace tsr
