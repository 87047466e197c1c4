/*
 * Install sets one handler for SIGINT, SIGTERM and SIGHUP that cleans up and raises the signal
 * again with its default action, using terminal settings that RestoreTerminalOnSignal publishes
 * behind a flag.
 */
#include "cli/Interruption.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "engine/foundation/FileOutputStream.h"

namespace tsr::Interruption {

namespace {

termios g_savedTerminal{};
std::atomic<bool> g_terminalSaved{false};

void OnInterruption(int signalNumber) {
    FileReplacement::RemoveUnfinishedFiles();
    if (g_terminalSaved.load()) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

}  // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = OnInterruption;
    sigemptyset(&action.sa_mask);
    // All three are blocked while the handler runs, so a second signal cannot cut into the
    // cleanup.
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signalNumber);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored when the program started (nohup, a background job) stays ignored.
        struct sigaction previous {};
        if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

void RestoreTerminalOnSignal(const termios* saved) {
    if (!saved) {
        g_terminalSaved.store(false);
        return;
    }
    // The flag is down while the struct is copied, so a signal arriving in between does not
    // restore half-written settings.
    g_terminalSaved.store(false);
    g_savedTerminal = *saved;
    g_terminalSaved.store(true);
}

}  // namespace tsr::Interruption
