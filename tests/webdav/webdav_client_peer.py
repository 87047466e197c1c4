#!/usr/bin/env python3
"""A scripted HTTP peer for the WebDAV client's tests: it answers what real servers will not do
on demand (a redirect to another port, a cookie, a close after 401, a body in pieces, silence,
redirects without end, one status for every request, a refused second upload, a connection
closed after its answer or dropped at its second request, and answers no sound server gives: a
bad status line, a bad chunk size, a negative length, a listing 100,000 levels deep, a body cut
short, no answer at all).

Usage: webdav_client_peer.py SCENARIO LOGFILE
Prints "PORT <first> <second>" once it listens on two free loopback ports, then serves the
scenario. Every request head it reads is appended to LOGFILE as "<listener> <connection> <head>"
with CR LF written as "|". Exits when the scenario is done or after 90 seconds.
"""
import socket
import sys
import threading
import time

MULTISTATUS = (
    '<?xml version="1.0" encoding="utf-8"?>\n'
    '<D:multistatus xmlns:D="DAV:">'
    '<D:response><D:href>{base}</D:href><D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype>'
    '</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>'
    '<D:response><D:href>{base}b%20file.txt</D:href><D:propstat><D:prop><D:getcontentlength>12</D:getcontentlength>'
    '<D:resourcetype/></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>'
    '<D:response><D:href>{base}A%20folder/</D:href><D:propstat><D:prop><D:resourcetype><D:collection/>'
    '</D:resourcetype></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>'
    '</D:multistatus>')

def deep_listing():
    body = ('<?xml version="1.0" encoding="utf-8"?>\n<D:multistatus xmlns:D="DAV:">' + '<D:response>' * 100000 +
            '</D:response>' * 100000 + '</D:multistatus>').encode('utf-8')
    return b'HTTP/1.1 207 Multi-Status\r\nContent-Length: %d\r\n\r\n' % len(body) + body


def cut_short():
    body = MULTISTATUS.format(base='/dav/').encode('utf-8')
    return b'HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n' % (len(body) + 500) + body


# The answers of the scenarios that answer every request with the same bytes and close.
RAW_ANSWERS = {
    'bad-status-line': lambda: b'HTXP/1.1 two hundred\r\nContent-Length: 0\r\n\r\n',
    'bad-chunk-size': lambda: b'HTTP/1.1 207 Multi-Status\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n',
    'negative-length': lambda: b'HTTP/1.1 207 Multi-Status\r\nContent-Length: -5\r\n\r\n',
    'deep-listing': deep_listing,
    'cut-short': cut_short,
    'closed-unanswered': lambda: b'',
}

lock = threading.Lock()
log_path = sys.argv[2]
connections = [0]


def log(listener, connection, head):
    with lock:
        with open(log_path, 'a', encoding='latin-1') as f:
            f.write('%s %d %s\n' % (listener, connection, head.replace('\r\n', '|')))


def read_head(conn, rest):
    """The next request head; the bytes read past it stay in rest[0]."""
    data = rest[0]
    while b'\r\n\r\n' not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, rest[0] = data.split(b'\r\n\r\n', 1)
    return head.decode('latin-1')


def multistatus(base, extra_headers=''):
    body = MULTISTATUS.format(base=base).encode('utf-8')
    head = ('HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml; charset=utf-8\r\n'
            'Content-Length: %d\r\n%s\r\n' % (len(body), extra_headers))
    return head.encode('latin-1'), body


def read_body(conn, head, rest):
    """The request's body of Content-Length bytes, so that the next head starts where it should."""
    length = 0
    for line in head.split('\r\n')[1:]:
        if line.lower().startswith('content-length:'):
            length = int(line.split(':', 1)[1])
    data = rest[0]
    while len(data) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        data += chunk
    body, rest[0] = data[:length], data[length:]
    return body


def serve_connection(scenario, listener, conn, number):
    with conn:
        rest = [b'']
        puts = [0]
        served = [0]
        while True:
            head = read_head(conn, rest)
            if head is None:
                return
            log(listener, number, head)
            if scenario.startswith('status-'):
                # Every request answered with one status and a short page that is no multi-status.
                read_body(conn, head, rest)
                page = b'<html>not here</html>'
                conn.sendall(b'HTTP/1.1 %s Status\r\nContent-Length: %d\r\n\r\n' % (scenario[7:].encode(), len(page))
                             + page)
                continue
            if scenario in ('close-after-answer', 'drop-second'):
                # As a server's idle limit or its cap on requests per connection would: the first
                # request is answered (with nothing saying the connection will close), then the
                # connection closes at once, or when the next request has come, unanswered.
                read_body(conn, head, rest)
                served[0] = served[0] + 1 if scenario == 'drop-second' else 0
                if served[0] == 2:
                    return
                conn.sendall(b'HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n')
                if scenario == 'close-after-answer':
                    return
                continue
            if scenario in RAW_ANSWERS:
                # An answer no sound server gives, after which the connection closes.
                read_body(conn, head, rest)
                conn.sendall(RAW_ANSWERS[scenario]())
                return
            if scenario == 'redirect-forever':
                conn.sendall(('HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:%d/again%d/\r\n'
                              'Content-Length: 0\r\n\r\n' % (ports[0], number)).encode('latin-1'))
                return
            if scenario == 'put-507-second':
                read_body(conn, head, rest)
                puts[0] += 1
                status = b'201 Created' if puts[0] == 1 else b'507 Insufficient Storage'
                conn.sendall(b'HTTP/1.1 ' + status + b'\r\nContent-Length: 0\r\n\r\n')
                continue
            if scenario == 'delete-207':
                # The path's own status: 200 for ".../ok", 423 for anything else.
                path = head.split('\r\n', 1)[0].split(' ')[1]
                code = '200 OK' if path.endswith('/ok') else '423 Locked'
                body = ('<?xml version="1.0" encoding="utf-8"?><D:multistatus xmlns:D="DAV:"><D:response>'
                        '<D:href>%s</D:href><D:status>HTTP/1.1 %s</D:status></D:response></D:multistatus>'
                        % (path, code)).encode('utf-8')
                conn.sendall(b'HTTP/1.1 207 Multi-Status\r\nContent-Length: %d\r\n\r\n' % len(body) + body)
                continue
            request_line = head.split('\r\n', 1)[0]
            path = request_line.split(' ')[1]
            if scenario == 'split':
                h, body = multistatus(path)
                whole = h + body
                # The head with a part of the body, then the rest in pieces with pauses.
                for start in range(0, len(whole), 97):
                    conn.sendall(whole[start:start + 97])
                    time.sleep(0.01)
            elif scenario == 'close-after-401':
                if 'Authorization:' not in head:
                    conn.sendall(b'HTTP/1.1 401 Unauthorized\r\n'
                                 b'WWW-Authenticate: Digest realm="peer", nonce="abc123", qop="auth"\r\n'
                                 b'Content-Length: 0\r\nConnection: close\r\n\r\n')
                    return
                h, body = multistatus(path)
                conn.sendall(h + body)
            elif scenario == 'redirect':
                if listener == 'first':
                    location = 'http://127.0.0.1:%d/moved/' % ports[1]
                    conn.sendall(('HTTP/1.1 301 Moved Permanently\r\nLocation: %s\r\nContent-Length: 0\r\n\r\n'
                                  % location).encode('latin-1'))
                    return
                h, body = multistatus(path, 'Set-Cookie: session=s1; path=/; HttpOnly\r\n')
                conn.sendall(h + body)
            elif scenario == 'challenge-forever':
                conn.sendall(b'HTTP/1.1 401 Unauthorized\r\n'
                             b'WWW-Authenticate: Basic realm="peer"\r\nContent-Length: 0\r\n\r\n')
            elif scenario == 'put-echo':
                # The body exactly as it came, given back as the answer's body.
                received, rest[0] = rest[0], b''
                if 'chunked' in head:
                    while not received.endswith(b'0\r\n\r\n'):
                        chunk = conn.recv(65536)
                        if not chunk:
                            return
                        received += chunk
                else:
                    length = int(head.split('Content-Length: ', 1)[1].split('\r\n', 1)[0])
                    while len(received) < length:
                        chunk = conn.recv(65536)
                        if not chunk:
                            return
                        received += chunk
                conn.sendall(b'HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n' % len(received) + received)
            elif scenario == 'silent':
                time.sleep(45)
                return
            else:
                return


def listen(scenario, name, server):
    while True:
        conn, _ = server.accept()
        with lock:
            connections[0] += 1
            number = connections[0]
        threading.Thread(target=serve_connection, args=(scenario, name, conn, number), daemon=True).start()


scenario = sys.argv[1]
servers = []
for _ in range(2):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(('127.0.0.1', 0))
    s.listen(8)
    servers.append(s)
ports = [s.getsockname()[1] for s in servers]
for name, s in zip(('first', 'second'), servers):
    threading.Thread(target=listen, args=(scenario, name, s), daemon=True).start()
print('PORT %d %d' % tuple(ports), flush=True)
time.sleep(90)
