#include "platform/net/AsyncSocket.h"

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <optional>

#define ASIO_STANDALONE 1
#define ASIO_NO_DEPRECATED 1
#include <asio.hpp>

namespace tsr::net {

namespace {

using AsioTcp = asio::ip::tcp;

std::chrono::steady_clock::duration asyncSocketSeconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

struct AsyncSocketLoop::Impl {
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::atomic<bool> stopRequested{false};
};

AsyncSocketLoop::AsyncSocketLoop() : m_pImpl(std::make_unique<Impl>()) {}
AsyncSocketLoop::~AsyncSocketLoop() = default;

bool AsyncSocketLoop::runFor(double seconds) {
    if (m_pImpl->stopRequested) return false;
    m_pImpl->io.run_for(asyncSocketSeconds(seconds));
    if (m_pImpl->stopRequested) return false;
    if (m_pImpl->io.stopped()) m_pImpl->io.restart();
    return true;
}

void AsyncSocketLoop::stop() {
    m_pImpl->stopRequested = true;
    m_pImpl->io.stop();
}

bool AsyncSocketLoop::stopped() const { return m_pImpl->stopRequested; }

struct AsyncSocket::Impl {
    struct PendingWrite {
        std::vector<uint8_t> bytes;
        int64_t tag = 0;
        double timeout = 0;
    };

    Impl(AsyncSocketLoop* loop, AsyncSocketDelegate* delegate)
        : loop(loop),
          delegate(delegate),
          readTimer(loop->m_pImpl->io),
          writeTimer(loop->m_pImpl->io),
          acceptRetryTimer(loop->m_pImpl->io) {}

    AsyncSocketLoop* loop;
    AsyncSocketDelegate* delegate;
    std::optional<AsioTcp::acceptor> acceptor;
    std::optional<AsioTcp::socket> socket;
    asio::steady_timer readTimer;
    asio::steady_timer writeTimer;
    asio::steady_timer acceptRetryTimer;
    std::array<uint8_t, 65536> readBuffer;
    bool reading = false;
    uint64_t readGeneration = 0;
    std::deque<PendingWrite> writes;
    size_t writeOffset = 0;
    bool writing = false;
    uint64_t writeGeneration = 0;
    bool disconnectWhenWritten = false;
    bool closed = false;
};

Ref<AsyncSocket> AsyncSocket::create(AsyncSocketLoop* loop, AsyncSocketDelegate* delegate) {
    Ref<AsyncSocket> socket = make<AsyncSocket>();
    socket->m_pImpl = std::make_unique<Impl>(loop, delegate);
    return socket;
}

AsyncSocket::~AsyncSocket() = default;

namespace {

void closeAsyncSocket(AsyncSocket* self, int32_t error);

void startAsyncAccept(AsyncSocket* self) {
    AsyncSocket::Impl& impl = *self->m_pImpl;
    if (impl.closed || !impl.acceptor) return;
    Ref<AsyncSocket> keep(self);
    impl.acceptor->async_accept([keep](const asio::error_code& error, AsioTcp::socket accepted) {
        AsyncSocket::Impl& impl = *keep->m_pImpl;
        if (impl.closed || error == asio::error::operation_aborted) return;
        if (error) {
            // Out of descriptors and the like: try again shortly rather than spin on the error.
            impl.acceptRetryTimer.expires_after(std::chrono::milliseconds(100));
            impl.acceptRetryTimer.async_wait([keep](const asio::error_code& waitError) {
                if (!waitError) startAsyncAccept(keep.get());
            });
            return;
        }
        Ref<AsyncSocket> connection = AsyncSocket::create(impl.loop, impl.delegate);
        asio::error_code ignored;
        // A response goes out as a head and then body blocks; waiting to fill packets would
        // hold each head back for a round trip.
        accepted.set_option(AsioTcp::no_delay(true), ignored);
        connection->m_pImpl->socket.emplace(std::move(accepted));
        impl.delegate->onSocketDidAcceptNewSocket(keep.get(), connection.get());
        if (!connection->m_pImpl->closed) impl.delegate->onSocketDidConnect(connection.get());
        startAsyncAccept(keep.get());
    });
}

void armWriteTimer(AsyncSocket* self, double timeout) {
    AsyncSocket::Impl& impl = *self->m_pImpl;
    if (timeout <= 0) {
        impl.writeTimer.cancel();
        return;
    }
    const uint64_t generation = ++impl.writeGeneration;
    impl.writeTimer.expires_after(asyncSocketSeconds(timeout));
    Ref<AsyncSocket> keep(self);
    impl.writeTimer.async_wait([keep, generation](const asio::error_code& error) {
        AsyncSocket::Impl& impl = *keep->m_pImpl;
        if (error || impl.closed || generation != impl.writeGeneration || !impl.writing) return;
        closeAsyncSocket(keep.get(), AsyncSocketWriteTimeoutError);
    });
}

void startAsyncWrite(AsyncSocket* self) {
    AsyncSocket::Impl& impl = *self->m_pImpl;
    if (impl.writing || impl.closed || impl.writes.empty() || !impl.socket) return;
    impl.writing = true;
    const AsyncSocket::Impl::PendingWrite& front = impl.writes.front();
    armWriteTimer(self, front.timeout);
    Ref<AsyncSocket> keep(self);
    impl.socket->async_write_some(
        asio::buffer(front.bytes.data() + impl.writeOffset, front.bytes.size() - impl.writeOffset),
        [keep](const asio::error_code& error, size_t written) {
            AsyncSocket::Impl& impl = *keep->m_pImpl;
            impl.writing = false;
            if (impl.closed) return;
            if (error) {
                closeAsyncSocket(keep.get(), AsyncSocketOtherError);
                return;
            }
            impl.writeOffset += written;
            if (impl.writeOffset >= impl.writes.front().bytes.size()) {
                const int64_t tag = impl.writes.front().tag;
                impl.writes.pop_front();
                impl.writeOffset = 0;
                ++impl.writeGeneration;
                impl.writeTimer.cancel();
                impl.delegate->onSocketDidWriteData(keep.get(), tag);
                if (impl.closed) return;
            }
            if (impl.writes.empty()) {
                if (impl.disconnectWhenWritten) closeAsyncSocket(keep.get(), AsyncSocketNoError);
                return;
            }
            startAsyncWrite(keep.get());
        });
}

void closeAsyncSocket(AsyncSocket* self, int32_t error) {
    AsyncSocket::Impl& impl = *self->m_pImpl;
    if (impl.closed) return;
    impl.closed = true;
    Ref<AsyncSocket> keep(self);
    if (error != AsyncSocketNoError) impl.delegate->onSocketWillDisconnectWithError(self, error);
    asio::error_code ignored;
    if (impl.socket) {
        impl.socket->shutdown(AsioTcp::socket::shutdown_both, ignored);
        impl.socket->close(ignored);
    }
    if (impl.acceptor) impl.acceptor->close(ignored);
    impl.readTimer.cancel();
    impl.writeTimer.cancel();
    impl.acceptRetryTimer.cancel();
    impl.writes.clear();
    asio::post(impl.loop->m_pImpl->io, [keep] { keep->m_pImpl->delegate->onSocketDidDisconnect(keep.get()); });
}

}  // namespace

bool AsyncSocket::acceptOnAddress(const std::string& address, uint16_t port, std::string* error) {
    asio::error_code code;
    const asio::ip::address ip = asio::ip::make_address(address, code);
    if (code) {
        if (error) *error = "not an IP address: " + address;
        return false;
    }
    AsioTcp::acceptor acceptor(m_pImpl->loop->m_pImpl->io);
    const AsioTcp::endpoint endpoint(ip, port);
    acceptor.open(endpoint.protocol(), code);
    if (!code) acceptor.set_option(AsioTcp::acceptor::reuse_address(true), code);
    if (!code) acceptor.bind(endpoint, code);
    if (!code) acceptor.listen(asio::socket_base::max_listen_connections, code);
    if (code) {
        if (error) *error = code.message();
        return false;
    }
    m_pImpl->acceptor.emplace(std::move(acceptor));
    startAsyncAccept(this);
    return true;
}

uint16_t AsyncSocket::localPort() const {
    asio::error_code code;
    if (m_pImpl->acceptor) return m_pImpl->acceptor->local_endpoint(code).port();
    if (m_pImpl->socket) return m_pImpl->socket->local_endpoint(code).port();
    return 0;
}

void AsyncSocket::readDataWithTimeout(double timeoutSeconds, int64_t tag) {
    Impl& impl = *m_pImpl;
    if (impl.closed || impl.disconnectWhenWritten || !impl.socket) return;
    const uint64_t generation = ++impl.readGeneration;
    Ref<AsyncSocket> keep(this);
    if (timeoutSeconds > 0) {
        impl.readTimer.expires_after(asyncSocketSeconds(timeoutSeconds));
        impl.readTimer.async_wait([keep, generation](const asio::error_code& error) {
            AsyncSocket::Impl& impl = *keep->m_pImpl;
            if (error || impl.closed || generation != impl.readGeneration || !impl.reading) return;
            closeAsyncSocket(keep.get(), AsyncSocketReadTimeoutError);
        });
    } else {
        impl.readTimer.cancel();
    }
    if (impl.reading) return;
    impl.reading = true;
    impl.socket->async_read_some(
        asio::buffer(impl.readBuffer), [keep, tag](const asio::error_code& error, size_t count) {
            AsyncSocket::Impl& impl = *keep->m_pImpl;
            impl.reading = false;
            if (impl.closed) return;
            ++impl.readGeneration;
            impl.readTimer.cancel();
            if (error) {
                closeAsyncSocket(keep.get(), error == asio::error::eof ? AsyncSocketNoError : AsyncSocketOtherError);
                return;
            }
            Ref<Data> data = Data::create(impl.readBuffer.data(), count);
            impl.delegate->onSocketDidReadData(keep.get(), data, tag);
        });
}

void AsyncSocket::writeData(std::vector<uint8_t> bytes, double timeoutSeconds, int64_t tag) {
    Impl& impl = *m_pImpl;
    if (impl.closed || impl.disconnectWhenWritten || !impl.socket) return;
    impl.writes.push_back({std::move(bytes), tag, timeoutSeconds});
    startAsyncWrite(this);
}

void AsyncSocket::disconnect() { closeAsyncSocket(this, AsyncSocketNoError); }

void AsyncSocket::disconnectAfterWriting() {
    Impl& impl = *m_pImpl;
    if (impl.closed) return;
    if (impl.writes.empty() && !impl.writing) {
        closeAsyncSocket(this, AsyncSocketNoError);
        return;
    }
    impl.disconnectWhenWritten = true;
}

bool AsyncSocket::isDisconnecting() const { return m_pImpl->closed || m_pImpl->disconnectWhenWritten; }

}  // namespace tsr::net
