#include "platform/net/AsyncSocket.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <optional>
#include <utility>

#define ASIO_STANDALONE 1
#define ASIO_NO_DEPRECATED 1
#include <asio.hpp>

#include "platform/store/PlatformFileStream.h"

namespace tsr::net {

namespace {

using AsioTcp = asio::ip::tcp;

using AsyncSocketClock = std::chrono::steady_clock;

std::chrono::steady_clock::duration asyncSocketSeconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// A deadline that never comes: no time-out.
constexpr AsyncSocketClock::time_point kAsyncSocketNoDeadline = AsyncSocketClock::time_point::max();

// A deadline and the timer that watches it.
struct AsyncSocketTimeout {
    explicit AsyncSocketTimeout(asio::io_context& io) : timer(io) {}
    asio::steady_timer timer;
    AsyncSocketClock::time_point deadline = kAsyncSocketNoDeadline;
    // When the armed timer fires; none is armed while the flag is false.
    AsyncSocketClock::time_point expiry;
    bool armed = false;
};

}  // namespace

struct AsyncSocketLoop::Impl {
    // One thread runs the loop and every socket and timer on it (stop() touches only the
    // scheduler, which keeps its lock): the reactor's per-socket locks would guard nothing.
    asio::io_context io{ASIO_CONCURRENCY_HINT_UNSAFE_IO};
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::atomic<bool> stopRequested{false};
    std::function<void()> turnStarts, turnEnds;
    // The reads gathered for the next turn, which is posted once the first is.
    std::vector<std::pair<Ref<AsyncSocket>, int64_t>> turnReads, turnSpare;
    bool turnPosted = false;
};

AsyncSocketLoop::AsyncSocketLoop() : m_pImpl(std::make_unique<Impl>()) {}
AsyncSocketLoop::~AsyncSocketLoop() = default;

bool AsyncSocketLoop::runFor(double seconds) {
    if (m_pImpl->stopRequested) return false;
    // The slice ends by a timer rather than by run_for, which reads the clock around every
    // handler it runs.
    asio::steady_timer slice(m_pImpl->io, asyncSocketSeconds(seconds));
    asio::io_context& io = m_pImpl->io;
    slice.async_wait([&io](const asio::error_code& error) {
        if (!error) io.stop();
    });
    io.run();
    if (m_pImpl->stopRequested) return false;
    io.restart();
    return true;
}

void AsyncSocketLoop::stop() {
    m_pImpl->stopRequested = true;
    m_pImpl->io.stop();
}

bool AsyncSocketLoop::stopped() const { return m_pImpl->stopRequested; }

void AsyncSocketLoop::setReadTurns(std::function<void()> turnStarts, std::function<void()> turnEnds) {
    m_pImpl->turnStarts = std::move(turnStarts);
    m_pImpl->turnEnds = std::move(turnEnds);
}

struct AsyncSocket::Impl {
    // Bytes of the queue's own, or a range of a file the queue holds a descriptor of.
    struct PendingWrite {
        PendingWrite() = default;
        PendingWrite(std::vector<uint8_t> b, int64_t t, double timeoutSeconds)
            : bytes(std::move(b)), tag(t), timeout(timeoutSeconds) {}
        PendingWrite(PendingWrite&& other) noexcept
            : bytes(std::move(other.bytes)),
              tail(std::move(other.tail)),
              tailSize(other.tailSize),
              tag(other.tag),
              timeout(other.timeout),
              file(std::exchange(other.file, -1)),
              fileOffset(other.fileOffset),
              fileLeft(other.fileLeft) {}
        PendingWrite& operator=(PendingWrite&& other) noexcept {
            if (this != &other) {
                closeFile();
                bytes = std::move(other.bytes);
                tail = std::move(other.tail);
                tailSize = other.tailSize;
                tag = other.tag;
                timeout = other.timeout;
                file = std::exchange(other.file, -1);
                fileOffset = other.fileOffset;
                fileLeft = other.fileLeft;
            }
            return *this;
        }
        ~PendingWrite() { closeFile(); }
        void closeFile() {
            if (file >= 0) ::close(file);
            file = -1;
        }

        std::vector<uint8_t> bytes;
        // Bytes sent after those, in storage handed over whole (writeDataAndTail).
        std::unique_ptr<char[]> tail;
        size_t tailSize = 0;
        size_t size() const { return bytes.size() + tailSize; }
        int64_t tag = 0;
        double timeout = 0;
        int file = -1;
        uint64_t fileOffset = 0;
        uint64_t fileLeft = 0;
    };

    Impl(AsyncSocketLoop* loop, AsyncSocketDelegate* delegate)
        : loop(loop),
          delegate(delegate),
          readTimeout(loop->m_pImpl->io),
          writeTimeout(loop->m_pImpl->io),
          acceptRetryTimer(loop->m_pImpl->io),
          delayTimer(loop->m_pImpl->io) {}

    AsyncSocketLoop* loop;
    AsyncSocketDelegate* delegate;
    std::optional<AsioTcp::acceptor> acceptor;
    std::optional<AsioTcp::socket> socket;
    // Each time-out is a deadline that every read or write moves, watched by a timer armed at
    // most once at a time: re-arming a timer for each of a busy connection's requests cost more
    // than the rest of the socket's work on it. A timer that fires before the deadline it
    // watches (the deadline moved on) is armed again for it.
    AsyncSocketTimeout readTimeout;
    AsyncSocketTimeout writeTimeout;
    asio::steady_timer acceptRetryTimer;
    // callAfter's.
    asio::steady_timer delayTimer;
    std::string peer;
    std::array<uint8_t, 65536> readBuffer;
    // What the delegate was handed last; filled again for the next read when nobody kept it.
    Ref<MutableData> readData;
    // readIntoFile's: the file, the bytes still to come, those written, and the buffer, kept
    // from one transfer to the next (an upload asks for one after another) until a plain read.
    int fileReadDescriptor = -1;
    uint64_t fileReadLeft = 0;
    uint64_t fileReadWritten = 0;
    std::unique_ptr<uint8_t[]> fileReadBuffer;
    bool reading = false;
    std::deque<PendingWrite> writes;
    // The storage of the last bytes written, for the owner's next write (takeWriteBuffer).
    std::vector<uint8_t> spareWriteBuffer;
    size_t writeOffset = 0;
    bool writing = false;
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
        const AsioTcp::endpoint remote = accepted.remote_endpoint(ignored);
        if (!ignored) {
            asio::ip::address address = remote.address();
            if (address.is_v6() && address.to_v6().is_v4_mapped())
                address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
            connection->m_pImpl->peer = address.to_string();
        }
        connection->m_pImpl->socket.emplace(std::move(accepted));
        impl.delegate->onSocketDidAcceptNewSocket(keep.get(), connection.get());
        if (!connection->m_pImpl->closed) impl.delegate->onSocketDidConnect(connection.get());
        startAsyncAccept(keep.get());
    });
}

// One of a socket's two time-outs: its deadline, what must still be under way for it to
// apply, and the error it closes with.
struct AsyncSocketTimeoutKind {
    AsyncSocketTimeout AsyncSocket::Impl::*timeout;
    bool AsyncSocket::Impl::*underWay;
    int32_t error;
};
constexpr AsyncSocketTimeoutKind kAsyncSocketReadTimeout{&AsyncSocket::Impl::readTimeout, &AsyncSocket::Impl::reading,
                                                         AsyncSocketReadTimeoutError};
constexpr AsyncSocketTimeoutKind kAsyncSocketWriteTimeout{&AsyncSocket::Impl::writeTimeout, &AsyncSocket::Impl::writing,
                                                          AsyncSocketWriteTimeoutError};

// Arms the timer for the deadline unless it is armed to fire no later already.
void armTimeout(AsyncSocket* self, const AsyncSocketTimeoutKind& kind) {
    AsyncSocketTimeout& timeout = self->m_pImpl.get()->*kind.timeout;
    if (timeout.deadline == kAsyncSocketNoDeadline || (timeout.armed && timeout.expiry <= timeout.deadline)) return;
    timeout.armed = true;
    timeout.expiry = timeout.deadline;
    // Re-arming an armed timer aborts its wait; that handler then does nothing.
    timeout.timer.expires_at(timeout.deadline);
    Ref<AsyncSocket> keep(self);
    timeout.timer.async_wait([keep, &kind](const asio::error_code& error) {
        if (error == asio::error::operation_aborted) return;
        AsyncSocket::Impl& impl = *keep->m_pImpl;
        AsyncSocketTimeout& fired = impl.*kind.timeout;
        fired.armed = false;
        if (impl.closed || !(impl.*kind.underWay) || fired.deadline == kAsyncSocketNoDeadline) return;
        if (AsyncSocketClock::now() >= fired.deadline) {
            closeAsyncSocket(keep.get(), kind.error);
            return;
        }
        // The deadline moved on since the timer was armed.
        armTimeout(keep.get(), kind);
    });
}

// A write makes progress: it has this long again before it times out (0 or less: for ever).
void renewWriteDeadline(AsyncSocket* self, double timeout) {
    self->m_pImpl->writeTimeout.deadline =
        timeout > 0 ? AsyncSocketClock::now() + asyncSocketSeconds(timeout) : kAsyncSocketNoDeadline;
    armTimeout(self, kAsyncSocketWriteTimeout);
}

void startAsyncWrite(AsyncSocket* self);

// The largest write storage a connection keeps for its next write.
constexpr size_t kSpareWriteBufferLimit = 1u << 20;

// The front write is done: its owner is told, and the next one starts.
void finishFrontWrite(AsyncSocket* self) {
    AsyncSocket::Impl& impl = *self->m_pImpl;
    AsyncSocket::Impl::PendingWrite& front = impl.writes.front();
    const int64_t tag = front.tag;
    // Small enough to keep: the owner's next answer is written into it without allocating.
    if (impl.spareWriteBuffer.capacity() < front.bytes.capacity() && front.bytes.capacity() <= kSpareWriteBufferLimit)
        impl.spareWriteBuffer.swap(front.bytes);
    impl.writes.pop_front();
    impl.writeOffset = 0;
    impl.writeTimeout.deadline = kAsyncSocketNoDeadline;
    impl.delegate->onSocketDidWriteData(self, tag);
    if (impl.closed) return;
    if (impl.writes.empty()) {
        if (impl.disconnectWhenWritten) closeAsyncSocket(self, AsyncSocketNoError);
        return;
    }
    startAsyncWrite(self);
}

// sendfile has no MSG_NOSIGNAL: a peer that has gone would raise SIGPIPE and end the process. The
// signal is held back for this thread during the call, and taken off again if it came.
ssize_t sendFileWithoutSignal(int socket, int file, off_t* offset, size_t count) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t sent = ::sendfile(socket, file, offset, count);
    const int error = errno;
    // Raised also by a call that sent some bytes before the peer went, so looked for every time.
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return sent;
}

// At most this much of a file goes out in one turn of the loop before the other connections get
// theirs.
constexpr uint64_t kFileBytesPerTurn = 8u << 20;

void sendFileSome(AsyncSocket* self);

// Resumes a file range once the socket can take more, or on the loop's next turn.
void resumeFileWrite(AsyncSocket* self, bool whenWritable) {
    AsyncSocket::Impl& impl = *self->m_pImpl;
    Ref<AsyncSocket> keep(self);
    auto resume = [keep](const asio::error_code& error) {
        AsyncSocket::Impl& impl = *keep->m_pImpl;
        if (impl.closed) {
            impl.writing = false;
            return;
        }
        if (error) {
            impl.writing = false;
            closeAsyncSocket(keep.get(), AsyncSocketOtherError);
            return;
        }
        sendFileSome(keep.get());
    };
    if (whenWritable) impl.socket->async_wait(AsioTcp::socket::wait_write, std::move(resume));
    else asio::post(impl.loop->m_pImpl->io, [resume] { resume(asio::error_code()); });
}

// A file range goes out by sendfile, straight from the page cache, until the socket is full or a
// turn's share is sent.
void sendFileSome(AsyncSocket* self) {
    AsyncSocket::Impl& impl = *self->m_pImpl;
    AsyncSocket::Impl::PendingWrite& front = impl.writes.front();
    uint64_t turn = 0;
    for (;;) {
        off_t offset = static_cast<off_t>(front.fileOffset);
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(front.fileLeft, kFileBytesPerTurn));
        const ssize_t sent = sendFileWithoutSignal(impl.socket->native_handle(), front.file, &offset, wanted);
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno == EAGAIN) {
            // Progress renews the time-out, as a partial write of bytes does.
            if (turn) renewWriteDeadline(self, front.timeout);
            resumeFileWrite(self, true);
            return;
        }
        if (sent <= 0) {
            // An error, or the file ended before the bytes the peer was promised.
            impl.writing = false;
            closeAsyncSocket(self, AsyncSocketOtherError);
            return;
        }
        front.fileOffset += static_cast<uint64_t>(sent);
        front.fileLeft -= static_cast<uint64_t>(sent);
        turn += static_cast<uint64_t>(sent);
        if (front.fileLeft == 0) break;
        if (turn >= kFileBytesPerTurn) {
            renewWriteDeadline(self, front.timeout);
            resumeFileWrite(self, false);
            return;
        }
    }
    impl.writing = false;
    finishFrontWrite(self);
}

void startAsyncWrite(AsyncSocket* self) {
    AsyncSocket::Impl& impl = *self->m_pImpl;
    if (impl.writing || impl.closed || impl.writes.empty() || !impl.socket) return;
    impl.writing = true;
    const AsyncSocket::Impl::PendingWrite& front = impl.writes.front();
    renewWriteDeadline(self, front.timeout);
    if (front.file >= 0) {
        asio::error_code ignored;
        impl.socket->native_non_blocking(true, ignored);
        // From the loop, never from here: the owner hears of a finished write only after the
        // call that queued it has returned, as with bytes.
        resumeFileWrite(self, false);
        return;
    }
    Ref<AsyncSocket> keep(self);
    auto written = [keep](const asio::error_code& error, size_t count) {
        AsyncSocket::Impl& impl = *keep->m_pImpl;
        impl.writing = false;
        if (impl.closed) return;
        if (error) {
            closeAsyncSocket(keep.get(), AsyncSocketOtherError);
            return;
        }
        impl.writeOffset += count;
        if (impl.writeOffset >= impl.writes.front().size()) {
            finishFrontWrite(keep.get());
            return;
        }
        startAsyncWrite(keep.get());
    };
    const size_t offset = impl.writeOffset, inBytes = front.bytes.size();
    if (offset >= inBytes || !front.tailSize) {
        // One piece: the bytes alone, or what is left of the tail.
        const bool inTail = offset >= inBytes;
        const char* from =
            inTail ? front.tail.get() + (offset - inBytes) : reinterpret_cast<const char*>(front.bytes.data()) + offset;
        impl.socket->async_write_some(asio::buffer(from, front.size() - offset), std::move(written));
        return;
    }
    // The rest of the bytes and the tail go out by one call.
    const std::array<asio::const_buffer, 2> pieces = {asio::buffer(front.bytes.data() + offset, inBytes - offset),
                                                      asio::buffer(front.tail.get(), front.tailSize)};
    impl.socket->async_write_some(pieces, std::move(written));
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
    impl.readTimeout.timer.cancel();
    impl.writeTimeout.timer.cancel();
    impl.acceptRetryTimer.cancel();
    impl.delayTimer.cancel();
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

namespace {

// Posted behind the handlers of the reads it hands on, which each had completed before it runs.
void runAsyncSocketReadTurn(AsyncSocketLoop::Impl& loop) {
    loop.turnPosted = false;
    std::vector<std::pair<Ref<AsyncSocket>, int64_t>> reads;
    reads.swap(loop.turnSpare);
    reads.swap(loop.turnReads);
    loop.turnStarts();
    for (const auto& [socket, tag] : reads) {
        AsyncSocket::Impl& impl = *socket->m_pImpl;
        impl.reading = false;
        if (!impl.closed) impl.delegate->onSocketDidReadData(socket.get(), impl.readData, tag);
    }
    loop.turnEnds();
    // The storage serves the turn after next.
    reads.clear();
    if (loop.turnSpare.capacity() < reads.capacity()) loop.turnSpare.swap(reads);
}

}  // namespace

const std::string& AsyncSocket::peerAddress() const { return m_pImpl->peer; }

void AsyncSocket::callAfter(double seconds, std::function<void()> action) {
    Impl& impl = *m_pImpl;
    if (impl.closed) return;
    impl.delayTimer.expires_after(asyncSocketSeconds(std::max(seconds, 0.0)));
    Ref<AsyncSocket> keep(this);
    impl.delayTimer.async_wait([keep, action = std::move(action)](const asio::error_code& error) {
        if (error || keep->m_pImpl->closed) return;
        action();
    });
}

namespace {

void endFileRead(AsyncSocket* self, bool complete, int64_t tag) {
    AsyncSocket::Impl& impl = *self->m_pImpl;
    impl.reading = false;
    impl.fileReadDescriptor = -1;
    impl.fileReadLeft = 0;
    impl.delegate->onSocketDidReadIntoFile(self, std::exchange(impl.fileReadWritten, 0), complete, tag);
}

void continueFileRead(AsyncSocket* self, double timeoutSeconds, int64_t tag) {
    AsyncSocket::Impl& impl = *self->m_pImpl;
    impl.readTimeout.deadline =
        timeoutSeconds > 0 ? AsyncSocketClock::now() + asyncSocketSeconds(timeoutSeconds) : kAsyncSocketNoDeadline;
    armTimeout(self, kAsyncSocketReadTimeout);
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(impl.fileReadLeft, AsyncSocket::kReadIntoFileBlock));
    Ref<AsyncSocket> keep(self);
    impl.socket->async_read_some(
        asio::buffer(impl.fileReadBuffer.get(), wanted),
        [keep, wanted, timeoutSeconds, tag](const asio::error_code& error, size_t count) {
            AsyncSocket::Impl& impl = *keep->m_pImpl;
            if (impl.closed) return;
            if (error) {
                closeAsyncSocket(keep.get(), error == asio::error::eof ? AsyncSocketNoError : AsyncSocketOtherError);
                return;
            }
            // What has arrived meanwhile joins the same write: a fast sender's bytes go to the
            // file in a few large writes rather than in one for each arrival. An end or an error
            // here is left for the next read to find.
            size_t filled = count;
            while (filled < wanted) {
                const ssize_t n = ::recv(impl.socket->native_handle(), impl.fileReadBuffer.get() + filled,
                                         wanted - filled, MSG_DONTWAIT);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                filled += static_cast<size_t>(n);
            }
            if (!platformstore::WriteWholeToDescriptor(impl.fileReadDescriptor, impl.fileReadBuffer.get(), filled)) {
                endFileRead(keep.get(), false, tag);
                return;
            }
            impl.fileReadWritten += filled;
            impl.fileReadLeft -= filled;
            if (impl.fileReadLeft == 0) {
                endFileRead(keep.get(), true, tag);
                return;
            }
            continueFileRead(keep.get(), timeoutSeconds, tag);
        });
}

}  // namespace

void AsyncSocket::readIntoFile(int fileDescriptor, uint64_t count, double timeoutSeconds, int64_t tag) {
    Impl& impl = *m_pImpl;
    if (impl.closed || impl.disconnectWhenWritten || !impl.socket || impl.reading || count == 0) return;
    impl.reading = true;
    impl.fileReadDescriptor = fileDescriptor;
    impl.fileReadLeft = count;
    impl.fileReadWritten = 0;
    // Not cleared: every byte of it is received before it is written.
    if (!impl.fileReadBuffer) impl.fileReadBuffer.reset(new uint8_t[kReadIntoFileBlock]);
    continueFileRead(this, timeoutSeconds, tag);
}

void AsyncSocket::readDataWithTimeout(double timeoutSeconds, int64_t tag) {
    Impl& impl = *m_pImpl;
    if (impl.closed || impl.disconnectWhenWritten || !impl.socket) return;
    impl.readTimeout.deadline =
        timeoutSeconds > 0 ? AsyncSocketClock::now() + asyncSocketSeconds(timeoutSeconds) : kAsyncSocketNoDeadline;
    armTimeout(this, kAsyncSocketReadTimeout);
    if (impl.reading) return;
    impl.reading = true;
    // A connection back to plain reads holds no upload buffer.
    impl.fileReadBuffer.reset();
    Ref<AsyncSocket> keep(this);
    impl.socket->async_read_some(
        asio::buffer(impl.readBuffer), [keep, tag](const asio::error_code& error, size_t count) {
            AsyncSocket::Impl& impl = *keep->m_pImpl;
            impl.reading = false;
            if (impl.closed) return;
            if (error) {
                closeAsyncSocket(keep.get(), error == asio::error::eof ? AsyncSocketNoError : AsyncSocketOtherError);
                return;
            }
            if (!impl.readData || !impl.readData->isSolelyOwned()) impl.readData = MutableData::create();
            impl.readData->mutableVector().assign(impl.readBuffer.data(), impl.readBuffer.data() + count);
            AsyncSocketLoop::Impl& loop = *impl.loop->m_pImpl;
            if (!loop.turnStarts) {
                impl.delegate->onSocketDidReadData(keep.get(), impl.readData, tag);
                return;
            }
            // Still reading until handed on: no read may fill the data again before that.
            impl.reading = true;
            loop.turnReads.emplace_back(keep, tag);
            if (!loop.turnPosted) {
                loop.turnPosted = true;
                asio::post(loop.io, [&loop] { runAsyncSocketReadTurn(loop); });
            }
        });
}

void AsyncSocket::writeData(std::vector<uint8_t> bytes, double timeoutSeconds, int64_t tag) {
    Impl& impl = *m_pImpl;
    if (impl.closed || impl.disconnectWhenWritten || !impl.socket) return;
    impl.writes.emplace_back(std::move(bytes), tag, timeoutSeconds);
    startAsyncWrite(this);
}

void AsyncSocket::writeDataAndTail(std::vector<uint8_t> bytes, std::unique_ptr<char[]> tail, size_t tailSize,
                                   double timeoutSeconds, int64_t tag) {
    Impl& impl = *m_pImpl;
    if (impl.closed || impl.disconnectWhenWritten || !impl.socket) return;
    Impl::PendingWrite& write = impl.writes.emplace_back(std::move(bytes), tag, timeoutSeconds);
    if (tailSize) {
        write.tail = std::move(tail);
        write.tailSize = tailSize;
    }
    startAsyncWrite(this);
}

void AsyncSocket::writeFile(int fileDescriptor, uint64_t offset, uint64_t count, double timeoutSeconds, int64_t tag) {
    Impl& impl = *m_pImpl;
    if (impl.closed || impl.disconnectWhenWritten || !impl.socket) return;
    if (count == 0) {
        impl.writes.emplace_back(std::vector<uint8_t>(), tag, timeoutSeconds);
    } else {
        const int file = ::fcntl(fileDescriptor, F_DUPFD_CLOEXEC, 0);
        if (file < 0) {
            closeAsyncSocket(this, AsyncSocketOtherError);
            return;
        }
        Impl::PendingWrite write;
        write.tag = tag;
        write.timeout = timeoutSeconds;
        write.file = file;
        write.fileOffset = offset;
        write.fileLeft = count;
        impl.writes.push_back(std::move(write));
    }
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

std::vector<uint8_t> AsyncSocket::takeWriteBuffer(size_t length) {
    std::vector<uint8_t> buffer;
    buffer.swap(m_pImpl->spareWriteBuffer);
    // Only a buffer growing past the length it last went out with has bytes to clear.
    buffer.resize(length);
    return buffer;
}

bool AsyncSocket::isDisconnecting() const { return m_pImpl->closed || m_pImpl->disconnectWhenWritten; }

}  // namespace tsr::net
