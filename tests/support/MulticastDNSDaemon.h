#pragma once
// A multicast-DNS daemon of the test's own: a message bus on a socket in a temporary folder and
// avahi-daemon on that bus, both stopped with the object. While it runs, this process (and what it
// starts) reaches the daemon through DBUS_SYSTEM_BUS_ADDRESS. The daemon keeps one pid file per
// machine, so test programs take turns through a lock file; where the programs are missing or the
// daemon cannot start here, running() is false and whyNot() says why, for the test to skip.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

extern char** environ;

namespace tsr::testing {

class MulticastDNSDaemon {
public:
    static constexpr const char* kBusProgram = "/usr/bin/dbus-daemon";
    static constexpr const char* kDaemonProgram = "/usr/sbin/avahi-daemon";

    MulticastDNSDaemon() { start(); }
    ~MulticastDNSDaemon() {
        stopChild(m_daemon);
        stopChild(m_bus);
        if (m_previousAddress) {
            ::setenv("DBUS_SYSTEM_BUS_ADDRESS", m_previousAddress->c_str(), 1);
        } else if (m_addressSet) {
            ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        }
        if (m_lock >= 0) ::close(m_lock);  // releases the turn
    }
    MulticastDNSDaemon(const MulticastDNSDaemon&) = delete;
    MulticastDNSDaemon& operator=(const MulticastDNSDaemon&) = delete;

    bool running() const { return m_running; }
    const std::string& whyNot() const { return m_whyNot; }
    const std::string& busAddress() const { return m_address; }

private:
    void start() {
        if (!HaveProgram(kBusProgram) || !HaveProgram(kDaemonProgram)) {
            m_whyNot = "dbus-daemon or avahi-daemon is not installed";
            return;
        }
        if (::geteuid() != 0) {
            m_whyNot = "avahi-daemon runs as root only";
            return;
        }
        m_lock = ::open("/tmp/tsr-multicast-dns-test.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        const auto turnDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() > turnDeadline) {
                m_whyNot = "another test's daemon kept its turn for two minutes";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        const std::string bus = m_folder.native("bus.socket");
        m_address = "unix:path=" + bus;
        m_folder.write("bus.conf",
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>system</type><listen>" +
                           m_address +
                           "</listen><auth>EXTERNAL</auth>"
                           "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                           "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n");
        // The daemon's own host record and its IPv6 answers are not what tests look at.
        m_folder.write("avahi.conf",
                       "[server]\nuse-ipv4=yes\nuse-ipv6=no\n[wide-area]\nenable-wide-area=no\n"
                       "[publish]\npublish-hinfo=no\npublish-workstation=no\n");
        m_bus = spawn({kBusProgram, "--config-file=" + m_folder.native("bus.conf"), "--nofork", "--nopidfile"},
                      m_folder.native("bus.log"));
        if (!waitFor([&] { return std::filesystem::exists(bus); }, m_bus)) {
            m_whyNot = "the message bus did not start: " + m_folder.read("bus.log");
            return;
        }
        if (const char* previous = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) m_previousAddress = previous;
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.c_str(), 1);
        m_addressSet = true;
        m_daemon = spawn({kDaemonProgram, "--no-drop-root", "--no-chroot", "--no-rlimits", "--no-proc-title", "-f",
                          m_folder.native("avahi.conf")},
                         m_folder.native("avahi.log"));
        if (!waitFor([&] { return m_folder.read("avahi.log").find("Server startup complete") != std::string::npos; },
                     m_daemon)) {
            m_whyNot = "avahi-daemon did not start: " + m_folder.read("avahi.log");
            return;
        }
        m_running = true;
    }

    // Standard output and error go to the log; the child sees this process's environment.
    static pid_t spawn(const std::vector<std::string>& arguments, const std::string& log) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Until ready answers true (10 seconds at most), or the child has ended (and is reaped).
    template <typename Ready>
    static bool waitFor(Ready ready, pid_t& child) {
        if (child < 0) return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (ready()) return true;
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                child = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    static void stopChild(pid_t& child) {
        if (child <= 0) return;
        ::kill(child, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        child = -1;
    }

    TemporaryFolder m_folder;
    int m_lock = -1;
    pid_t m_bus = -1;
    pid_t m_daemon = -1;
    std::string m_address;
    std::optional<std::string> m_previousAddress;
    bool m_addressSet = false;
    bool m_running = false;
    std::string m_whyNot;
};

}  // namespace tsr::testing
