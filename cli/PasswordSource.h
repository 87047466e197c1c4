#pragma once
// Where the password of a protected input comes from: a file, the environment, the command line
// (for scripts that accept its exposure) or a prompt on the terminal, in that order of preference
// except that the prompt is the last resort. The password is never printed.
#include <cstddef>
#include <optional>
#include <string>

namespace tsr {

struct CommandLine;

class PasswordSource {
public:
    explicit PasswordSource(const CommandLine& commandLine);
    ~PasswordSource();
    PasswordSource(const PasswordSource&) = delete;
    PasswordSource& operator=(const PasswordSource&) = delete;

    // Office files allow passwords of at most this many characters.
    static constexpr size_t kMaxPasswordCharacters = 255;
    // Only the first line of a password file is read, and at most this many bytes of it.
    static constexpr size_t kMaxPasswordFileLine = 1024;

    // The password given without asking (file, option, environment); nullopt when none was. False
    // with a reason when the password file cannot be read, its first line is too long, or the
    // password is longer than a password can be.
    bool Given(std::optional<std::string>& out, std::string& error);
    // False with a reason (and the password wiped) when it is longer than a password can be.
    static bool CheckLength(std::optional<std::string>& password, std::string& error);
    // Whether a prompt can be shown: standard input is a terminal.
    static bool CanPrompt();
    // Asks on the terminal without echo; nullopt when nothing could be read (end of input).
    static std::optional<std::string> Prompt(const std::string& fileName, bool again);
    // Overwrites the text before it is let go, so the password does not linger in freed memory.
    static void Wipe(std::string& text);

    // What follows a read of path that failed, needed telling that it wants a password and got
    // none, wrong that the one it got is wrong. With no password given without asking and a
    // terminal to ask on, a first needed one, or a wrong one that was asked for, is asked for
    // again (at most kPromptAttempts times, counted in prompts): Again, with password the new
    // one and the old one wiped. Otherwise the failure is one line on standard error: Stop. NotPassword when the
    // failure was neither, for the caller to report.
    static constexpr int kPromptAttempts = 3;
    enum class AfterFailure { Again, Stop, NotPassword };
    static AfterFailure NextAttempt(const std::string& path, bool needed, bool wrong, bool given, int& prompts,
                                    std::optional<std::string>& password);

private:
    std::optional<std::string> m_file;
    std::optional<std::string> m_option;
};

}  // namespace tsr
