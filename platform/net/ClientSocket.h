#pragma once
// An outgoing TCP connection, optionally over TLS, with an event loop of its own that the caller
// drives on its thread in slices. Events reach the delegate from inside runOneFor, on that thread.
// The socket and TLS libraries stay inside platform/net.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tsr::net {

class ClientSocket;

class ClientSocketDelegate {
public:
    virtual ~ClientSocketDelegate() = default;
    // The TCP connection is open and, on a secure socket, the TLS handshake has passed.
    virtual void onClientSocketDidConnect(ClientSocket* socket) = 0;
    virtual void onClientSocketDidRead(ClientSocket* socket, const uint8_t* bytes, size_t length) = 0;
    virtual void onClientSocketDidWrite(ClientSocket* socket, size_t length) = 0;
    // The peer closed, the connection broke, or it never opened (connect or handshake failed).
    // A close asked for by the owner is not reported.
    virtual void onClientSocketDidDisconnect(ClientSocket* socket) = 0;
};

class ClientSocket {
public:
    enum RunResult { RunHandled, RunTimedOut, RunNothingToDo };

    // The delegate is not owned and must outlive the socket.
    explicit ClientSocket(ClientSocketDelegate* delegate);
    ~ClientSocket();
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    // Starts resolving and connecting; false when the attempt cannot start. With secure set the
    // peer's certificate must carry the host name, be within its dates and lead to a root of the
    // system's store or of a file given to addTrustedCertificateFile. A test's host map
    // (TestHostMap.h) may send the connection to a loopback address; the name checked stays host.
    bool connectToHost(const std::string& host, uint16_t port, bool secure);
    // Before connecting: the certificates of this PEM file are trusted as roots too.
    void addTrustedCertificateFile(std::string path);
    // Before connecting: the server must present the certificate of this SHA-256 fingerprint (of
    // its DER form). That one certificate is then taken though no trusted root vouches for it (a
    // server with a certificate of its own that its user has accepted); its name and dates are
    // still checked, and any other certificate is refused.
    void setPinnedCertificateSHA256(std::vector<uint8_t> fingerprint);
    // The SHA-256 fingerprint of the certificate the server presented on the last secure
    // attempt, whether or not it was taken: what a user is shown before pinning it. Empty before.
    const std::vector<uint8_t>& peerCertificateSHA256() const;
    // Sent in order once connected; dropped on a closed socket.
    void writeData(std::vector<uint8_t> bytes);
    // Bytes handed to writeData and not yet written.
    size_t pendingWriteBytes() const;
    // A buffer of at least minimumCapacity bytes that an earlier writeData handed over and whose
    // bytes have gone, for the next block (its size as it was, its contents stale); empty when
    // none is kept. A stream of blocks then neither allocates nor clears one for each.
    std::vector<uint8_t> takeWrittenBuffer(size_t minimumCapacity);
    // Reads whatever arrives next; asking while a read is pending does nothing.
    void readData();
    void close();
    bool isClosed() const;

    // True when the connection is open and idle: nothing being read or written, nothing arrived
    // unasked, the peer has not closed it. Only such a connection may take another request.
    bool isIdleAndOpen() const;
    // True when the connection was made for exactly this host, port, security, set of trusted
    // roots and pin, to the address a test's host map gives that host now: a request for another
    // server never goes on it.
    bool madeFor(const std::string& host, uint16_t port, bool secure, const std::vector<std::string>& trustedFiles,
                 const std::vector<uint8_t>& pinnedSHA256) const;

    // Handles at most one event, waiting for it at most the given time.
    RunResult runOneFor(double seconds);
    // Why the last connection attempt failed, for logs and tests.
    const std::string& lastError() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace tsr::net
