#pragma once
// A client of a test server on loopback: one connection, what it sends written at once, and
// answers read with a bound in time (5 s without a byte), so that a server that never answers
// fails the test rather than holding it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tsr::testing {

class LoopbackClient {
public:
    explicit LoopbackClient(uint16_t port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~LoopbackClient() { ::close(m_fd); }
    bool connected() const { return m_connected; }
    void send(const std::string& bytes) { ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // Reads until a whole response (head and Content-Length bytes) has come, or 5 s pass.
    std::string response() {
        std::string text;
        char buffer[65536];
        for (;;) {
            const size_t end = text.find("\r\n\r\n");
            if (end != std::string::npos) {
                const size_t at = text.find("Content-Length: ");
                const size_t length = at < end ? std::stoul(text.substr(at + 16, end - at - 16)) : 0;
                if (text.size() >= end + 4 + length) return text;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return text;
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0) return text;
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    // Reads until what has come ends with suffix, or 5 s pass without a byte.
    std::string readUntil(std::string_view suffix) {
        std::string text;
        char buffer[65536];
        while (!text.ends_with(suffix)) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) break;
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0) break;
            text.append(buffer, static_cast<size_t>(got));
        }
        return text;
    }
    // True once the server has closed the connection (within 5 s).
    bool closedByServer() {
        char byte;
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 5000) == 1 && ::read(m_fd, &byte, 1) == 0;
    }

private:
    int m_fd;
    bool m_connected = false;
};

}  // namespace tsr::testing
