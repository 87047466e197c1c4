"""Raw-socket clients for the tessary serve end-to-end check, where curl cannot do it.

  serve_probe.py big-header PORT      a 70 KiB header block; prints the status line answered
  serve_probe.py trickle PORT         one byte a second; prints the seconds until the server
                                      closed the connection (or "open" after 90 s)
  serve_probe.py idle PORT N URL...   holds N idle connections while each URL is fetched on a
                                      connection of its own; prints the statuses, then "idle K"
                                      with the idle connections still open
"""
import socket
import sys
import time


def connect(port):
    return socket.create_connection(("127.0.0.1", port), timeout=10)


def status_line(sock):
    data = b""
    while b"\r\n" not in data:
        chunk = sock.recv(4096)
        if not chunk:
            break
        data += chunk
    return data.split(b"\r\n", 1)[0].decode("latin-1")


def big_header(port):
    sock = connect(port)
    head = b"GET / HTTP/1.1\r\nHost: x\r\n" + b"".join(
        b"X-Filler-%d: %s\r\n" % (i, b"f" * 100) for i in range(700)) + b"\r\n"
    try:
        sock.sendall(head)
    except OSError:
        pass
    print(status_line(sock))


def trickle(port):
    sock = connect(port)
    start = time.monotonic()
    request = b"GET / HTTP/1.1\r\nX-Slow: " + b"s" * 200
    for byte in request:
        try:
            sock.sendall(bytes([byte]))
            sock.settimeout(1.0)
            if sock.recv(1) == b"":
                print(round(time.monotonic() - start))
                return
        except socket.timeout:
            pass
        except OSError:
            print(round(time.monotonic() - start))
            return
        if time.monotonic() - start > 90:
            break
    print("open")


def idle(port, count, urls):
    held = [connect(port) for _ in range(count)]
    for path in urls:
        sock = connect(port)
        sock.sendall(b"GET " + path.encode() + b" HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
        print(status_line(sock))
        sock.close()
    still = 0
    for sock in held:
        sock.setblocking(False)
        try:
            still += sock.recv(1) != b""
        except BlockingIOError:
            still += 1
        except OSError:
            pass
        sock.close()
    print("idle %d" % still)


if __name__ == "__main__":
    what, port = sys.argv[1], int(sys.argv[2])
    if what == "big-header":
        big_header(port)
    elif what == "trickle":
        trickle(port)
    else:
        idle(port, int(sys.argv[3]), sys.argv[4:])
