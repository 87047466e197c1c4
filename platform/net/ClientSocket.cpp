#include "platform/net/ClientSocket.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#define ASIO_STANDALONE 1
#define ASIO_NO_DEPRECATED 1
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <asio.hpp>
#include <asio/ssl.hpp>

#include "platform/net/TestHostMap.h"

namespace tsr::net {

namespace {

using ClientTcp = asio::ip::tcp;

// Errors that only say the chain does not end in a trusted root: a pinned certificate is taken
// despite them, never despite a wrong name, a date or a bad signature.
bool isUntrustedRootError(int error) {
    switch (error) {
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        case X509_V_ERR_CERT_UNTRUSTED: return true;
        default: return false;
    }
}

std::vector<uint8_t> certificateSHA256(X509* certificate) {
    std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!certificate || !X509_digest(certificate, EVP_sha256(), digest.data(), &length)) return {};
    digest.resize(length);
    return digest;
}

// A TLS context with the system's store and the given roots, made once and shared by every
// connection with the same roots: making one and reading the store's hundred-odd certificates
// cost more processor time than a whole 1 MB transfer. Contexts are safe to share between
// threads once set up; the verification settings that differ per connection go on its stream.
std::shared_ptr<asio::ssl::context> sharedClientTLSContext(const std::vector<std::string>& trustedFiles) {
    static std::mutex lock;
    static auto* made = new std::vector<std::pair<std::vector<std::string>, std::shared_ptr<asio::ssl::context>>>();
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& [files, context] : *made)
        if (files == trustedFiles) return context;
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
    context->set_default_verify_paths();
    for (const std::string& file : trustedFiles) context->load_verify_file(file);
    // The key exchanges with fast implementations first: each operation is a connection of its
    // own, and a handshake on a curve without one cost as much as a megabyte's transfer.
    SSL_CTX_set1_groups_list(context->native_handle(), "X25519:P-256:P-384:P-521");
    // A few sets of roots at most are in use at once (the store alone, a test's authority).
    if (made->size() >= 4) made->erase(made->begin());
    made->emplace_back(trustedFiles, context);
    return context;
}

}  // namespace

struct ClientSocket::Impl {
    explicit Impl(ClientSocketDelegate* delegate) : delegate(delegate), resolver(io) {}

    asio::io_context io{1};
    ClientSocketDelegate* delegate;
    ClientTcp::resolver resolver;
    std::shared_ptr<asio::ssl::context> tlsContext;  // shared with the other sockets of its trust
    std::optional<ClientTcp::socket> plain;
    std::optional<asio::ssl::stream<ClientTcp::socket>> secure;
    std::array<uint8_t, 65536> readBuffer;
    std::deque<std::vector<uint8_t>> writes;
    // Buffers written out, kept for takeWrittenBuffer.
    std::vector<std::vector<uint8_t>> writtenBuffers;
    static constexpr size_t kKeptWrittenBuffers = 4;
    size_t pendingBytes = 0;
    size_t writeOffset = 0;
    bool connected = false;
    bool reading = false;
    bool writing = false;
    bool closed = false;
    // Handlers outlive a close in the loop's queue; each checks the generation it was made in.
    uint64_t generation = 0;
    std::string lastError;
    std::vector<std::string> trustedFiles;
    std::vector<uint8_t> pinnedSHA256;
    std::vector<uint8_t> peerSHA256;
    // What the connection was made for: the name asked for and where the host map sent it.
    std::string targetHost;
    uint16_t targetPort = 0;
    std::string routedHost;
    uint16_t routedPort = 0;

    // The verdict on one certificate of the chain; the leaf's fingerprint is kept for the owner.
    bool verifyCertificate(bool preverified, X509_STORE_CTX* context) {
        // The chain is checked from its top down and a refusal ends the walk, so the leaf's
        // fingerprint is taken at the first call, not at depth 0.
        peerSHA256 = certificateSHA256(X509_STORE_CTX_get0_cert(context));
        const bool pinMatches = !pinnedSHA256.empty() && peerSHA256 == pinnedSHA256;
        if (!pinnedSHA256.empty() && !pinMatches) return false;
        if (preverified) return true;
        return pinMatches && isUntrustedRootError(X509_STORE_CTX_get_error(context));
    }

    ClientTcp::socket& tcp() { return secure ? secure->next_layer() : *plain; }

    template <class Operation>
    void withStream(Operation operation) {
        if (secure) operation(*secure);
        else operation(*plain);
    }

    void fail(const std::string& reason) {
        if (closed) return;
        lastError = reason;
        shut();
        delegate->onClientSocketDidDisconnect(owner);
    }

    void shut() {
        closed = true;
        ++generation;
        asio::error_code ignored;
        resolver.cancel();
        if (plain || secure) {
            tcp().shutdown(ClientTcp::socket::shutdown_both, ignored);
            tcp().close(ignored);
        }
        writes.clear();
        pendingBytes = 0;
    }

    // A few of the largest buffers are kept: an upload's blocks rather than request texts.
    void keepWrittenBuffer(std::vector<uint8_t> buffer) {
        if (writtenBuffers.size() < kKeptWrittenBuffers) {
            writtenBuffers.push_back(std::move(buffer));
            return;
        }
        auto smallest = std::min_element(writtenBuffers.begin(), writtenBuffers.end(),
                                         [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
        if (smallest->capacity() < buffer.capacity()) *smallest = std::move(buffer);
    }

    void startWrite() {
        if (writing || closed || !connected || writes.empty()) return;
        writing = true;
        const uint64_t at = generation;
        const std::vector<uint8_t>& front = writes.front();
        withStream([&](auto& stream) {
            stream.async_write_some(asio::buffer(front.data() + writeOffset, front.size() - writeOffset),
                                    [this, at](const asio::error_code& error, size_t written) {
                                        if (at != generation) return;
                                        writing = false;
                                        if (error) {
                                            fail(error.message());
                                            return;
                                        }
                                        writeOffset += written;
                                        pendingBytes -= written;
                                        if (writeOffset >= writes.front().size()) {
                                            keepWrittenBuffer(std::move(writes.front()));
                                            writes.pop_front();
                                            writeOffset = 0;
                                        }
                                        startWrite();
                                        delegate->onClientSocketDidWrite(owner, written);
                                    });
        });
    }

    void startRead() {
        if (reading || closed || !connected) return;
        reading = true;
        const uint64_t at = generation;
        withStream([&](auto& stream) {
            stream.async_read_some(asio::buffer(readBuffer), [this, at](const asio::error_code& error, size_t count) {
                if (at != generation) return;
                reading = false;
                // A TLS peer that closes without its close notice has still ended the stream.
                if (error) {
                    fail(error == asio::error::eof ? std::string() : error.message());
                    return;
                }
                delegate->onClientSocketDidRead(owner, readBuffer.data(), count);
            });
        });
    }

    void didOpen() {
        connected = true;
        delegate->onClientSocketDidConnect(owner);
        startWrite();
    }

    ClientSocket* owner = nullptr;
};

ClientSocket::ClientSocket(ClientSocketDelegate* delegate) : m_pImpl(std::make_unique<Impl>(delegate)) {
    m_pImpl->owner = this;
}

ClientSocket::~ClientSocket() {
    if (!m_pImpl->closed) m_pImpl->shut();
}

bool ClientSocket::connectToHost(const std::string& host, uint16_t port, bool secure) {
    Impl& impl = *m_pImpl;
    if (host.empty() || port == 0 || impl.plain || impl.secure || impl.closed) return false;
    try {
        if (secure) {
            impl.tlsContext = sharedClientTLSContext(impl.trustedFiles);
            impl.secure.emplace(impl.io, *impl.tlsContext);
            impl.secure->set_verify_mode(asio::ssl::verify_peer);
            impl.secure->set_verify_callback([&impl](bool preverified, asio::ssl::verify_context& context) {
                return impl.verifyCertificate(preverified, context.native_handle());
            });
            SSL* ssl = impl.secure->native_handle();
            asio::error_code notAddress;
            asio::ip::make_address(host, notAddress);
            X509_VERIFY_PARAM* check = SSL_get0_param(ssl);
            if (notAddress) {
                // The name goes out for servers that hold several certificates, and must be the
                // one the certificate carries.
                SSL_set_tlsext_host_name(ssl, host.c_str());
                X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
                if (!X509_VERIFY_PARAM_set1_host(check, host.c_str(), host.size())) return false;
            } else if (!X509_VERIFY_PARAM_set1_ip_asc(check, host.c_str())) {
                return false;
            }
        } else {
            impl.plain.emplace(impl.io);
        }
    } catch (const std::exception& error) {
        impl.lastError = error.what();
        return false;
    }
    const uint64_t at = impl.generation;
    std::string connectHost = host;
    uint16_t connectPort = port;
    if (const std::optional<TestHostRoute> route = TestHostRouteFor(host, port)) {
        connectHost = route->address;
        connectPort = route->toPort;
    }
    impl.targetHost = host;
    impl.targetPort = port;
    impl.routedHost = connectHost;
    impl.routedPort = connectPort;
    impl.resolver.async_resolve(
        connectHost, std::to_string(connectPort),
        [&impl, at](const asio::error_code& error, const ClientTcp::resolver::results_type& endpoints) {
            if (at != impl.generation) return;
            if (error) {
                impl.fail(error.message());
                return;
            }
            asio::async_connect(impl.tcp(), endpoints,
                                [&impl, at](const asio::error_code& error, const ClientTcp::endpoint&) {
                                    if (at != impl.generation) return;
                                    if (error) {
                                        impl.fail(error.message());
                                        return;
                                    }
                                    asio::error_code ignored;
                                    impl.tcp().set_option(ClientTcp::no_delay(true), ignored);
                                    if (!impl.secure) {
                                        impl.didOpen();
                                        return;
                                    }
                                    impl.secure->async_handshake(asio::ssl::stream_base::client,
                                                                 [&impl, at](const asio::error_code& error) {
                                                                     if (at != impl.generation) return;
                                                                     if (error) {
                                                                         impl.fail(error.message());
                                                                         return;
                                                                     }
                                                                     impl.didOpen();
                                                                 });
                                });
        });
    return true;
}

void ClientSocket::addTrustedCertificateFile(std::string path) {
    if (!path.empty()) m_pImpl->trustedFiles.push_back(std::move(path));
}

void ClientSocket::setPinnedCertificateSHA256(std::vector<uint8_t> fingerprint) {
    m_pImpl->pinnedSHA256 = std::move(fingerprint);
}

const std::vector<uint8_t>& ClientSocket::peerCertificateSHA256() const { return m_pImpl->peerSHA256; }

void ClientSocket::writeData(std::vector<uint8_t> bytes) {
    Impl& impl = *m_pImpl;
    if (impl.closed || bytes.empty()) return;
    impl.pendingBytes += bytes.size();
    impl.writes.push_back(std::move(bytes));
    impl.startWrite();
}

size_t ClientSocket::pendingWriteBytes() const { return m_pImpl->pendingBytes; }

std::vector<uint8_t> ClientSocket::takeWrittenBuffer(size_t minimumCapacity) {
    std::vector<std::vector<uint8_t>>& written = m_pImpl->writtenBuffers;
    for (size_t i = written.size(); i-- > 0;) {
        if (written[i].capacity() < minimumCapacity) continue;
        std::vector<uint8_t> buffer = std::move(written[i]);
        written.erase(written.begin() + static_cast<std::ptrdiff_t>(i));
        return buffer;
    }
    return {};
}

void ClientSocket::readData() { m_pImpl->startRead(); }

void ClientSocket::close() {
    if (!m_pImpl->closed) m_pImpl->shut();
}

bool ClientSocket::isClosed() const { return m_pImpl->closed; }

ClientSocket::RunResult ClientSocket::runOneFor(double seconds) {
    asio::io_context& io = m_pImpl->io;
    if (io.stopped()) io.restart();
    const size_t handled = io.run_one_for(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
    if (handled) return RunHandled;
    return io.stopped() ? RunNothingToDo : RunTimedOut;
}

const std::string& ClientSocket::lastError() const { return m_pImpl->lastError; }

bool ClientSocket::isIdleAndOpen() const {
    Impl& impl = *m_pImpl;
    if (impl.closed || !impl.connected || impl.reading || impl.writing || !impl.writes.empty()) return false;
    // Decrypted bytes nobody asked for, or a readable socket while no answer is awaited: the peer
    // has closed (or said something out of turn).
    if (impl.secure && SSL_has_pending(impl.secure->native_handle())) return false;
    pollfd check{impl.tcp().native_handle(), POLLIN, 0};
    return ::poll(&check, 1, 0) == 0;
}

bool ClientSocket::madeFor(const std::string& host, uint16_t port, bool secure,
                           const std::vector<std::string>& trustedFiles,
                           const std::vector<uint8_t>& pinnedSHA256) const {
    const Impl& impl = *m_pImpl;
    if (secure != impl.secure.has_value() || port != impl.targetPort) return false;
    // Host names compare without case, as the certificate check compares them.
    if (host.size() != impl.targetHost.size() ||
        !std::equal(host.begin(), host.end(), impl.targetHost.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
        return false;
    if (secure && (trustedFiles != impl.trustedFiles || pinnedSHA256 != impl.pinnedSHA256)) return false;
    std::string routedHost = host;
    uint16_t routedPort = port;
    if (const std::optional<TestHostRoute> route = TestHostRouteFor(host, port)) {
        routedHost = route->address;
        routedPort = route->toPort;
    }
    return routedHost == impl.routedHost && routedPort == impl.routedPort;
}


}  // namespace tsr::net
