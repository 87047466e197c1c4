/*
 * Drives each connection's cycle of read, handling and answer on one socket loop. An accepted
 * socket is listed, then read from; what arrives goes through handleRequestFromData, which keeps a
 * SocketDataObject as the socket's user data and calls the handleRequest hook.
 * continueAfterRequest then reads on, waits, or leaves the connection to its answer, whose
 * finished write comes back through handleResponseWritten. The credentials are shared with the
 * host's thread, so they sit behind a lock and a generation count.
 */
#include "webdav/SimpleHTTPServer.h"

#include <algorithm>

namespace tsr {

SimpleHTTPServer::SimpleHTTPServer() : m_pLoop(std::make_unique<net::AsyncSocketLoop>()) {
    m_connectedSockets.reserve(1);
}

SimpleHTTPServer::~SimpleHTTPServer() {
    closeConnections();
    m_connectedSockets.clear();
    // m_pLoop is declared before the sockets and so is destroyed after them; the listening socket
    // was created with a bare pointer to it.
    m_listenSocket = nullptr;
    std::lock_guard<std::mutex> guard(m_credentialsLock);
    m_username = nullptr;
    m_password = nullptr;
}

bool SimpleHTTPServer::initWithTCPPort(uint32_t tcpPort, Object*) { return initWithTCPPort(tcpPort, "127.0.0.1"); }

bool SimpleHTTPServer::initWithTCPPort(uint32_t tcpPort, const std::string& address) {
    m_listenError.clear();
    // Checked before the cast to 16 bits, which would turn 65536 into 0 and so listen on a port
    // picked at random.
    if (tcpPort > 65535) {
        m_listenError = "port " + std::to_string(tcpPort) + " is out of range";
        return false;
    }
    m_listenSocket = net::AsyncSocket::create(m_pLoop.get(), this);
    if (m_listenSocket->acceptOnAddress(address, static_cast<uint16_t>(tcpPort), &m_listenError)) return true;
    // With the socket dropped, boundPort answers 0 after a failed start.
    m_listenSocket = nullptr;
    return false;
}

uint16_t SimpleHTTPServer::boundPort() const { return m_listenSocket ? m_listenSocket->localPort() : 0; }

void SimpleHTTPServer::SetCredentials(const String* user, const String* password) {
    std::lock_guard<std::mutex> guard(m_credentialsLock);
    m_username = user ? user->copy() : nullptr;
    m_password = password ? password->copy() : nullptr;
    // Raised while the lock is held, so that whoever takes the lock finds a count that belongs to
    // the two strings.
    m_credentialsGeneration.fetch_add(1, std::memory_order_release);
}

void SimpleHTTPServer::closeConnections() {
    if (m_listenSocket) m_listenSocket->disconnect();
    // Closing reports each socket's end later on the loop; the list lets go of them now.
    std::vector<Ref<net::AsyncSocket>> sockets;
    // onSocketDidDisconnect erases from m_connectedSockets, so the loop below walks a list of its
    // own.
    sockets.swap(m_connectedSockets);
    for (const Ref<net::AsyncSocket>& socket : sockets) {
        socket->disconnect();
        socket->setUserData(nullptr);
    }
}

void SimpleHTTPServer::runHostLoop() {
    while (m_pLoop->runFor(kHostLoopSliceSeconds)) hostLoopSliceEnded();
    closeConnections();
}

void SimpleHTTPServer::stopHostLoop() { m_pLoop->stop(); }

bool SimpleHTTPServer::handleRequest(SocketDataObject*, bool, bool* readMore) {
    if (readMore) *readMore = true;
    return true;
}

// Asking for more makes the connection read its next request once an answer is written.
bool SimpleHTTPServer::handleResponse(SocketDataObject*, bool* readMore) {
    if (readMore) *readMore = true;
    return true;
}

bool SimpleHTTPServer::nextBodyIntoFile(SocketDataObject*, int*, uint64_t*) { return false; }

void SimpleHTTPServer::bodyReadIntoFile(SocketDataObject*, uint64_t, bool) {}

// Null bytes mean that nothing new was read: a pipelined request, one whose wait is over, or a
// body that went into a file.
bool SimpleHTTPServer::handleRequestFromData(Data* bytes, net::AsyncSocket* socket, bool skip, bool* readMore) {
    auto* state = cast<SocketDataObject>(socket->userData());
    // The credentials are taken again only when they have changed since this connection last
    // took them: handing the same ones over changes nothing.
    const uint64_t generation = m_credentialsGeneration.load(std::memory_order_acquire);
    // Compared without the lock, so a block that finds the credentials unchanged does not contend
    // with the host's thread.
    if (!state || state->m_credentialsGeneration != generation) {
        Ref<String> user, password;
        uint64_t taken;
        {
            std::lock_guard<std::mutex> guard(m_credentialsLock);
            user = m_username;
            password = m_password;
            // Read again under the lock, as SetCredentials may have run since the first load: if
            // that gave 3 and the strings are now those of 4, 4 is what must be recorded.
            taken = m_credentialsGeneration.load(std::memory_order_relaxed);
        }
        if (!state) {
            Ref<SocketDataObject> created = SocketDataObject::init(user, password);
            created->socket = socket;
            created->m_pWebDavContext->m_sPeerAddress = socket->peerAddress();
            state = created.get();
            socket->setUserData(std::move(created));
        } else {
            // The credentials lock is already released here, so this function never holds both
            // locks at once.
            std::lock_guard<std::recursive_mutex> guard(state->lock);
            state->m_pWebDavContext->SetCredentials(user, password);
        }
        state->m_credentialsGeneration = taken;
    }
    state->receivedData = bytes;
    const bool result = handleRequest(state, skip, readMore);
    // The socket fills its block again for the next read unless someone still holds it.
    state->receivedData = nullptr;
    return result;
}

bool SimpleHTTPServer::handleResponseWritten(net::AsyncSocket* socket) {
    auto* state = cast<SocketDataObject>(socket->userData());
    if (!state) return false;
    bool readMore = false;
    const bool result = handleResponse(state, &readMore);
    // readMore stays false while an answer still has parts to send; the next finished write comes
    // back here.
    if (!result || !readMore) return result;
    // Requests sent behind the one answered are answered in turn, before more is read: they
    // arrived in the same read and no new read would bring them again.
    if (state->m_pWebDavContext && state->m_pWebDavContext->m_bRequestBytesWaiting && !socket->isDisconnecting()) {
        handleRequestFromData(nullptr, socket, false, &readMore);
        continueAfterRequest(socket, readMore);
        return result;
    }
    issueRead(socket);
    return result;
}

void SimpleHTTPServer::continueAfterRequest(net::AsyncSocket* socket, bool readMore) {
    auto* state = cast<SocketDataObject>(socket->userData());
    if (state && state->m_dResumeAfterSeconds > 0) {
        const double wait = state->m_dResumeAfterSeconds;
        // Cleared before the wait starts; the handler sets it again if the request must wait once
        // more.
        state->m_dResumeAfterSeconds = 0;
        // The callback holds its own reference, since the list of connections may let go of the
        // socket during the wait.
        Ref<net::AsyncSocket> keep(socket);
        socket->callAfter(wait, [this, keep] {
            bool more = false;
            handleRequestFromData(nullptr, keep.get(), false, &more);
            continueAfterRequest(keep.get(), more);
        });
        return;
    }
    if (readMore) issueRead(socket);
}

// With 45 seconds left to the header deadline the answer is 30, with 10 left it is 10, and past
// the deadline it is negative. Each new read thus gets less time, however steadily single bytes
// arrive.
double SimpleHTTPServer::nextReadTimeout(const SocketDataObject* state) const {
    if (!state || !state->m_headerDeadline) return kReadTimeoutSeconds;
    const double left =
        std::chrono::duration<double>(*state->m_headerDeadline - std::chrono::steady_clock::now()).count();
    return std::min(left, kReadTimeoutSeconds);
}

void SimpleHTTPServer::issueRead(net::AsyncSocket* socket) {
    const double timeout = nextReadTimeout(cast<SocketDataObject>(socket->userData()));
    if (timeout <= 0) {
        socket->disconnect();
        return;
    }
    auto* state = cast<SocketDataObject>(socket->userData());
    int file = -1;
    uint64_t count = 0;
    // Without a state nothing has been received yet, so there can be no body to place and the read
    // is an ordinary one.
    if (state && nextBodyIntoFile(state, &file, &count)) {
        socket->readIntoFile(file, count, timeout, 0);
        return;
    }
    socket->readDataWithTimeout(timeout, 0);
}

void SimpleHTTPServer::onSocketDidAcceptNewSocket(net::AsyncSocket*, net::AsyncSocket* newSocket) {
    // A refused socket never enters the list, so it does not count towards either limit.
    if (m_connectedSockets.size() >= kMaxConnections) {
        newSocket->disconnect();
        return;
    }
    const std::string& address = newSocket->peerAddress();
    const size_t fromAddress =
        std::count_if(m_connectedSockets.begin(), m_connectedSockets.end(),
                      [&address](const Ref<net::AsyncSocket>& s) { return s->peerAddress() == address; });
    // The new socket is not yet counted: with 64 listed from its address, it would be the 65th and
    // is closed.
    if (fromAddress >= kMaxConnectionsPerAddress) {
        newSocket->disconnect();
        return;
    }
    m_connectedSockets.emplace_back(newSocket);
}

// The state is created only with the first bytes received, so this first read gets the full
// kReadTimeoutSeconds.
void SimpleHTTPServer::onSocketDidConnect(net::AsyncSocket* socket) { issueRead(socket); }

void SimpleHTTPServer::onSocketDidReadData(net::AsyncSocket* socket, Data* data, int64_t) {
    bool readMore = false;
    handleRequestFromData(data, socket, false, &readMore);
    continueAfterRequest(socket, readMore);
}

void SimpleHTTPServer::onSocketDidReadIntoFile(net::AsyncSocket* socket, uint64_t written, bool complete, int64_t) {
    auto* state = cast<SocketDataObject>(socket->userData());
    if (!state) return;
    // Must come before the request is handed on: the handler gets no bytes for this read and
    // learns of them only through this hook.
    bodyReadIntoFile(state, written, complete);
    bool readMore = false;
    handleRequestFromData(nullptr, socket, false, &readMore);
    continueAfterRequest(socket, readMore);
}

void SimpleHTTPServer::onSocketDidWriteData(net::AsyncSocket* socket, int64_t tag) {
    // The request an interim answer belongs to is still being received; going on would issue a
    // second read beside the one already waiting.
    if (tag == SocketDataObject::kInterimWriteTag) return;
    handleResponseWritten(socket);
}

void SimpleHTTPServer::onSocketWillDisconnectWithError(net::AsyncSocket*, int32_t) {
    // The socket closes whatever the error: after a time-out there is nothing to read, and any
    // other error has already ended the connection.
}

void SimpleHTTPServer::onSocketDidDisconnect(net::AsyncSocket* socket) {
    const auto found = std::find_if(m_connectedSockets.begin(), m_connectedSockets.end(),
                                    [socket](const Ref<net::AsyncSocket>& s) { return s.get() == socket; });
    if (found != m_connectedSockets.end()) m_connectedSockets.erase(found);
    if (auto* state = cast<SocketDataObject>(socket->userData())) {
        std::lock_guard<std::recursive_mutex> guard(state->lock);
        // The state's pointer does not own the socket, so it is cleared for anyone still holding
        // the state.
        state->socket = nullptr;
    }
    // Done after the guard's scope has ended, because this may destroy the state and the mutex
    // inside it.
    socket->setUserData(nullptr);
}

}  // namespace tsr
