#!/usr/bin/env python3
"""tessary serve against lighttpd, serving the same files in the same run.

Usage: python3 bench/webdav_load.py [--tessary PATH] [--seconds S] [--rounds N]
                                   [--only get,download,propfind,upload,callgrind]
                                   [--callgrind-requests N]
                                   [--server-cpus 6 --load-cpus 7]

With --server-cpus and --load-cpus, both servers run pinned to the first list and wrk (or the
script's own generator) to the second, so that the load never takes the servers' processor.

Builds the Release program (build/release) unless --tessary names one, starts it and lighttpd
(configuration generated in a temporary folder) on free loopback ports, and then, on each server
in turn for three rounds, runs a keep-alive load of GETs of a 4 KiB file under wrk
(`wrk -t2 -c32 -d10s --latency`; without wrk, the script's own generator of the same shape, two
Python processes with 16 connections each, which bounds the requests per second it reaches). The
fair figure is the server's processor time per request (user + system from /proc/PID/stat), both
servers being one process on one thread. Then a 1 GiB download by curl from each, against a raw
loopback copy (a Python socket pair) and the floor (a loop that sends a head and the file by
sendfile, nothing else) in the same run, with each server's peak memory (VmHWM).

With --only callgrind (not among the default parts): the instructions each server spends on a
GET and on a PROPFIND, counted by callgrind over a fixed number of requests on four keep-alive
connections after a warm-up, the steady figure on a busy machine. valgrind does not know openat2,
so under it ours would take its slow path for every target: a small library (built here with cc)
stands in for openat2 with a plain openat from the same folder (it confines nothing: it is there
for counting only).

Then the WebDAV listing: PROPFIND Depth 1 of a folder of 100 files, by wrk with a Lua script
(lighttpd with mod_webdav), printing requests per second, latency percentiles, processor time per
request and both answers' sizes; and a 1 GiB upload by `curl -H 'Expect:' -T` into each server
against the raw loopback copy and the floor (a loop that receives into one buffer and writes it
to the file, with 64 KiB and with 1 MiB reads), with ours' peak memory.
"""
import argparse, multiprocessing, os, re, selectors, shutil, socket, subprocess, sys, tempfile, threading, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'bench'))
from benchtools import free_port  # noqa: E402

TICKS = os.sysconf('SC_CLK_TCK')


def cpu_split(pid):
    """User and system processor seconds of the process so far."""
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return int(fields[11]) / TICKS, int(fields[12]) / TICKS  # utime, stime


def cpu_seconds(pid):
    return sum(cpu_split(pid))


def peak_kb(pid):
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith('VmHWM:'):
                return int(line.split()[1])
    return 0


def wait_for_port(port):
    for _ in range(200):
        try:
            socket.create_connection(('127.0.0.1', port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    sys.exit('no server on port %d' % port)


def load_worker(port, path, connections, seconds, out, method='GET', extra=''):
    """One generator process: keep-alive requests on its connections until the time is up; puts
    the latencies (seconds) of the completed requests."""
    request = ('%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\n%s\r\n' % (method, path, extra)).encode()
    sel = selectors.DefaultSelector()
    latencies = []

    def open_connection():
        s = socket.create_connection(('127.0.0.1', port))
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        s.setblocking(False)
        state = {'sock': s, 'buf': b'', 'start': time.perf_counter()}
        s.send(request)
        sel.register(s, selectors.EVENT_READ, state)

    for _ in range(connections):
        open_connection()
    end = time.perf_counter() + seconds
    while time.perf_counter() < end:
        for key, _ in sel.select(timeout=0.5):
            state = key.data
            try:
                data = state['sock'].recv(65536)
            except BlockingIOError:
                continue
            if not data:
                sel.unregister(state['sock'])
                state['sock'].close()
                open_connection()
                continue
            state['buf'] += data
            head_end = state['buf'].find(b'\r\n\r\n')
            if head_end < 0:
                continue
            head = state['buf'][:head_end].lower()
            at = head.find(b'content-length:')
            length = int(head[at + 15:head.find(b'\r\n', at) if head.find(b'\r\n', at) > 0 else None]) if at >= 0 else 0
            if len(state['buf']) < head_end + 4 + length:
                continue
            now = time.perf_counter()
            latencies.append(now - state['start'])
            state['buf'] = state['buf'][head_end + 4 + length:]
            state['start'] = now
            state['sock'].send(request)
    out.put(latencies)


def run_load(port, path, seconds, pid, method='GET', extra=''):
    out = multiprocessing.Queue()
    workers = [multiprocessing.Process(target=load_worker, args=(port, path, 16, seconds, out, method, extra))
               for _ in range(2)]
    cpu_before = cpu_seconds(pid)
    started = time.perf_counter()
    for w in workers:
        w.start()
    latencies = []
    for _ in workers:
        latencies += out.get()
    for w in workers:
        w.join()
    elapsed = time.perf_counter() - started
    cpu = cpu_seconds(pid) - cpu_before
    latencies.sort()

    def pct(p):
        return latencies[min(len(latencies) - 1, int(p * len(latencies)))] * 1000 if latencies else float('nan')

    return {'requests': len(latencies), 'rps': len(latencies) / elapsed, 'cpu_per_request': cpu / max(1, len(latencies)),
            'p50': pct(0.50), 'p90': pct(0.90), 'p99': pct(0.99)}


WRK_UNITS = {'us': 1e-3, 'ms': 1.0, 's': 1e3}


LOAD_PREFIX = []


def wrk_load(port, path, seconds, pid, script=None):
    """A GET (or, with a Lua script, PROPFIND Depth 1) under wrk: requests/s, latency percentiles
    (ms), processor time per request."""
    user_before, system_before = cpu_split(pid)
    out = subprocess.run(LOAD_PREFIX + ['wrk', '-t2', '-c32', '-d%ds' % int(seconds), '--latency'] + (['-s', script] if script else [])
                         + ['http://127.0.0.1:%d%s' % (port, path)], check=True, capture_output=True, text=True).stdout
    user_after, system_after = cpu_split(pid)
    user, system = user_after - user_before, system_after - system_before
    requests = int(re.search(r'(\d+) requests in', out).group(1))
    result = {'requests': requests, 'rps': float(re.search(r'Requests/sec:\s+([\d.]+)', out).group(1)),
              'cpu_per_request': (user + system) / max(1, requests), 'user_per_request': user / max(1, requests),
              'system_per_request': system / max(1, requests)}
    for name, percent in (('p50', '50'), ('p90', '90'), ('p99', '99')):
        m = re.search(r'\s%s%%\s+([\d.]+)(us|ms|s)' % percent, out)
        result[name] = float(m.group(1)) * WRK_UNITS[m.group(2)] if m else float('nan')
    if 'Non-2xx' in out:
        sys.exit('answered other than 2xx:\n' + out)
    return result


def propfind_size(port, path):
    out = subprocess.run(['curl', '-s', '-X', 'PROPFIND', '-H', 'Depth: 1', 'http://127.0.0.1:%d%s' % (port, path)],
                         check=True, capture_output=True).stdout
    return len(out)


def upload_rate(url, path):
    out = subprocess.run(['curl', '-s', '-H', 'Expect:', '-T', path, '-o', '/dev/null', '-w', '%{speed_upload}', url],
                         check=True, capture_output=True, text=True).stdout
    return float(out)


def warm_page_cache(path):
    """Reads the file once, so that neither server pays for filling the page cache (the file is
    sparse: a cold read has the kernel zero every page first)."""
    with open(path, 'rb') as f:
        while f.read(1 << 20):
            pass


def download_rate(url):
    out = subprocess.run(['curl', '-s', '-o', '/dev/null', '-w', '%{speed_download}', url], check=True,
                         capture_output=True, text=True).stdout
    return float(out)


def raw_loopback_rate(size, receive_block=1 << 20, sender_cpus=None, receiver_cpus=None):
    """Bytes per second through a loopback TCP connection between two threads of this process:
    64 KiB sends, receives of receive_block bytes. With processor sets, the sender runs where the
    servers run and the receiver where curl runs, as in a download."""
    listener = socket.socket()
    listener.bind(('127.0.0.1', 0))
    listener.listen(1)
    sender = socket.create_connection(listener.getsockname())
    receiver, _ = listener.accept()
    block = bytes(65536)

    def send():
        if sender_cpus:
            os.sched_setaffinity(0, sender_cpus)
        left = size
        while left > 0:
            left -= sender.send(block[:min(left, len(block))])
        sender.shutdown(socket.SHUT_WR)

    own_cpus = os.sched_getaffinity(0)
    if receiver_cpus:
        os.sched_setaffinity(0, receiver_cpus)
    started = time.perf_counter()
    thread = threading.Thread(target=send)
    thread.start()
    buffer = bytearray(receive_block)
    while receiver.recv_into(buffer):
        pass
    thread.join()
    elapsed = time.perf_counter() - started
    os.sched_setaffinity(0, own_cpus)
    for s in (sender, receiver, listener):
        s.close()
    return size / elapsed


class MinimalServer:
    """The floor of a download or an upload through curl: a loop with nothing but the system calls
    the job needs, on a loopback socket of its own, one connection at a time. A GET is answered
    with a head and the file by sendfile; a PUT's body is received into one buffer of the given
    size and written to a file in the given folder, then answered 201."""

    def __init__(self, folder, block, cpus=None):
        self.folder, self.block, self.cpus = folder, block, cpus
        self.listener = socket.socket()
        self.listener.bind(('127.0.0.1', 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        if self.cpus:
            # Where the servers run, not beside curl.
            os.sched_setaffinity(0, self.cpus)
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            with conn:
                head = b''
                while b'\r\n\r\n' not in head:
                    data = conn.recv(65536)
                    if not data:
                        break
                    head += data
                head, _, rest = head.partition(b'\r\n\r\n')
                line = head.split(b'\r\n')[0].split()
                name = os.path.join(self.folder, os.path.basename(line[1].decode()))
                if line[0] == b'GET':
                    size = os.path.getsize(name)
                    conn.sendall(b'HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n' % size)
                    with open(name, 'rb') as f:
                        sent = 0
                        while sent < size:
                            sent += os.sendfile(conn.fileno(), f.fileno(), sent, size - sent)
                else:
                    length = int(re.search(rb'(?i)content-length:\s*(\d+)', head).group(1))
                    buffer = bytearray(self.block)
                    view = memoryview(buffer)
                    fd = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
                    os.write(fd, rest)
                    left = length - len(rest)
                    while left > 0:
                        n = conn.recv_into(view[:min(left, self.block)])
                        if not n:
                            break
                        os.write(fd, view[:n])
                        left -= n
                    os.close(fd)
                    conn.sendall(b'HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n')

    def close(self):
        self.listener.close()


OPENAT2_STAND_IN = r'''
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <stdarg.h>
#include <sys/syscall.h>
#include <unistd.h>
long syscall(long number, ...) {
    va_list ap;
    va_start(ap, number);
    long a = va_arg(ap, long), b = va_arg(ap, long), c = va_arg(ap, long), d = va_arg(ap, long),
         e = va_arg(ap, long), f = va_arg(ap, long);
    va_end(ap);
    if (number == SYS_openat2) {
        const struct open_how* how = (const struct open_how*)c;
        int flags = (int)how->flags;
        if (how->resolve & RESOLVE_NO_SYMLINKS) flags |= O_NOFOLLOW;
        return openat((int)a, (const char*)b, flags, (mode_t)how->mode);
    }
    static long (*real)(long, ...) = 0;
    if (!real) real = (long (*)(long, ...))dlsym(RTLD_NEXT, "syscall");
    return real(number, a, b, c, d, e, f);
}
'''


def fixed_requests(port, count, method, path):
    """count requests, four connections taking turns, each answer read whole before the next."""
    extra = 'Depth: 1\r\n' if method == 'PROPFIND' else ''
    request = ('%s %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n%s\r\n' % (method, path, port, extra)).encode()
    connections = [socket.create_connection(('127.0.0.1', port)) for _ in range(4)]
    for c in connections:
        c.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    for _ in range(count // len(connections)):
        for c in connections:
            c.sendall(request)
        for c in connections:
            data = b''
            while True:
                data += c.recv(65536)
                head_end = data.find(b'\r\n\r\n')
                if head_end < 0:
                    continue
                m = re.search(rb'(?i)content-length:\s*(\d+)', data[:head_end])
                if len(data) >= head_end + 4 + (int(m.group(1)) if m else 0):
                    break
    for c in connections:
        c.close()


def callgrind_per_request(prefix, command, port, count, method, path, out, env=None):
    """Instructions the server spends on one request: callgrind counts only while the requests run."""
    server = subprocess.Popen(prefix + ['valgrind', '--tool=callgrind', '--instr-atstart=no',
                                        '--callgrind-out-file=' + out] + command,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    try:
        wait_for_port(port)
        fixed_requests(port, 40, method, path)
        subprocess.run(['callgrind_control', '-i', 'on', str(server.pid)], check=True, capture_output=True)
        fixed_requests(port, count, method, path)
        subprocess.run(['callgrind_control', '-i', 'off', str(server.pid)], check=True, capture_output=True)
    finally:
        server.terminate()
        server.wait()
    with open(out) as f:
        totals = [int(line.split()[1]) for line in f if line.startswith(('summary:', 'totals:'))]
    return max(totals) / count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--tessary')
    parser.add_argument('--seconds', type=float, default=10.0)
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--only', default='get,download,propfind,upload',
                        help='the parts to run, comma-separated (default: all four; callgrind only when named)')
    parser.add_argument('--server-cpus', help='taskset list for both servers, e.g. 6')
    parser.add_argument('--load-cpus', help='taskset list for the load generator, e.g. 7')
    parser.add_argument('--callgrind-requests', type=int, default=2000,
                        help='GETs counted under callgrind (a fifth as many PROPFINDs)')
    parser.add_argument('--callgrind-out', help='folder to keep the callgrind files in, for callgrind_annotate')
    args = parser.parse_args()
    server_prefix = ['taskset', '-c', args.server_cpus] if args.server_cpus else []
    # The servers' and the load's processors, for the raw copy's two ends and the floors' loops.
    server_set = {int(c) for c in re.findall(r'\d+', args.server_cpus)} if args.server_cpus else None
    load_set = {int(c) for c in re.findall(r'\d+', args.load_cpus)} if args.load_cpus else None
    if args.load_cpus:
        LOAD_PREFIX[:] = ['taskset', '-c', args.load_cpus]
        os.sched_setaffinity(0, {int(c) for c in re.findall(r'\d+', args.load_cpus)})
    parts = set(args.only.split(','))
    if not shutil.which('lighttpd'):
        sys.exit('lighttpd is not installed')
    tessary = args.tessary
    if not tessary:
        build = os.path.join(ROOT, 'build', 'release')
        subprocess.run(['cmake', '-S', ROOT, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release'], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(['cmake', '--build', build, '--target', 'tessary', '-j', os.environ.get('TSR_JOBS', '2')],
                       check=True, stdout=subprocess.DEVNULL)
        tessary = os.path.join(build, 'cli', 'tessary')

    with tempfile.TemporaryDirectory(prefix='tsr-webdav-load-') as work:
        share = os.path.join(work, 'share')
        os.mkdir(share)
        with open(os.path.join(share, 'small.bin'), 'wb') as f:
            f.write(bytes((7 * i + 3) & 0xFF for i in range(4096)))
        big = os.path.join(share, 'big.bin')
        with open(big, 'wb') as f:  # sparse: both servers read zeros without touching the disk
            f.truncate(1 << 30)
        listing = os.path.join(share, 'list')
        os.mkdir(listing)
        for i in range(100):
            with open(os.path.join(listing, 'report %03d.xlsx' % i), 'wb') as f:
                f.write(bytes(1000 + i))
        script = os.path.join(work, 'propfind.lua')
        with open(script, 'w') as f:
            f.write('wrk.method = "PROPFIND"\nwrk.headers["Depth"] = "1"\n')

        ours_port, theirs_port = free_port(), free_port()
        ours = subprocess.Popen(server_prefix + [tessary, 'serve', share, '--port', str(ours_port)], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        config = os.path.join(work, 'lighttpd.conf')
        with open(config, 'w') as f:
            f.write('server.document-root = "%s"\nserver.bind = "127.0.0.1"\nserver.port = %d\n'
                    'server.errorlog = "%s"\nserver.max-keep-alive-requests = 1000000\n'
                    'mimetype.assign = (".bin" => "application/octet-stream")\n'
                    'server.modules += ("mod_webdav")\nwebdav.activate = "enable"\nwebdav.is-readonly = "disable"\n'
                    'server.upload-dirs = ("%s")\n' %
                    (share, theirs_port, os.path.join(work, 'lighttpd.log'), work))
        theirs = subprocess.Popen(server_prefix + ['lighttpd', '-D', '-f', config], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            wait_for_port(ours_port)
            wait_for_port(theirs_port)
            print('load average before: %s' % open('/proc/loadavg').read().split()[:3])
            if 'get' in parts:
                results = {'tessary': [], 'lighttpd': []}
                for r in range(args.rounds):
                    for name, port, proc in (('tessary', ours_port, ours), ('lighttpd', theirs_port, theirs)):
                        if shutil.which('wrk'):
                            res = wrk_load(port, '/small.bin', args.seconds, proc.pid)
                        else:
                            res = run_load(port, '/small.bin', args.seconds, proc.pid)
                        results[name].append(res)
                        print('round %d %-8s %8.0f req/s  %6.2f us cpu/req  p50 %.3f p90 %.3f p99 %.3f ms  (%d requests)' %
                              (r + 1, name, res['rps'], res['cpu_per_request'] * 1e6, res['p50'], res['p90'], res['p99'],
                               res['requests']))
                for r in range(args.rounds):
                    a, b = results['tessary'][r], results['lighttpd'][r]
                    print('round %d: requests/s ours/lighttpd %.3f (goal >= 1), processor time per request ours/lighttpd '
                          '%.3f (goal <= 1)' % (r + 1, a['rps'] / b['rps'], a['cpu_per_request'] / b['cpu_per_request']))
            if 'download' in parts:
                raw = raw_loopback_rate(1 << 30, 1 << 20, server_set, load_set)
                # curl reads 100 KiB at a time (102,400-byte receives under strace): the copy read so.
                raw_as_curl = raw_loopback_rate(1 << 30, 102400, server_set, load_set)
                warm_page_cache(big)
                ours_rate = download_rate('http://127.0.0.1:%d/big.bin' % ours_port)
                warm_page_cache(big)
                theirs_rate = download_rate('http://127.0.0.1:%d/big.bin' % theirs_port)
                print('1 GiB download: ours %.0f MB/s, lighttpd %.0f MB/s, raw loopback %.0f MB/s (1 MiB receives), '
                      '%.0f MB/s (100 KiB receives, as curl); ours/raw %.3f (goal >= 0.75), lighttpd/raw %.3f, '
                      'ours/lighttpd %.3f' % (ours_rate / 1e6, theirs_rate / 1e6, raw / 1e6, raw_as_curl / 1e6,
                                              ours_rate / raw, theirs_rate / raw, ours_rate / theirs_rate))
                floor = MinimalServer(share, 65536, server_set)
                warm_page_cache(big)
                floor_rate = download_rate('http://127.0.0.1:%d/big.bin' % floor.port)
                floor.close()
                print('1 GiB download floor (head and sendfile to curl, nothing else): %.0f MB/s, %.3f of raw; ours/floor '
                      '%.3f, lighttpd/floor %.3f' % (floor_rate / 1e6, floor_rate / raw, ours_rate / floor_rate,
                                                      theirs_rate / floor_rate))
                print('peak memory: ours %.1f MiB (goal < 64), lighttpd %.1f MiB' %
                      (peak_kb(ours.pid) / 1024, peak_kb(theirs.pid) / 1024))

            if 'propfind' in parts:
                print('PROPFIND Depth 1 of 100 files, answers: ours %d bytes, lighttpd %d bytes' %
                      (propfind_size(ours_port, '/list/'), propfind_size(theirs_port, '/list/')))
                listing = {'tessary': [], 'lighttpd': []}
                for r in range(args.rounds):
                    for name, port, proc in (('tessary', ours_port, ours), ('lighttpd', theirs_port, theirs)):
                        if shutil.which('wrk'):
                            res = wrk_load(port, '/list/', args.seconds, proc.pid, script)
                        else:
                            res = run_load(port, '/list/', args.seconds, proc.pid, 'PROPFIND', 'Depth: 1\r\n')
                        listing[name].append(res)
                        split = (' (user %.1f, system %.1f)' % (res['user_per_request'] * 1e6,
                                                                 res['system_per_request'] * 1e6)
                                 if 'user_per_request' in res else '')
                        print('round %d %-8s PROPFIND %8.0f req/s  %6.1f us cpu/req%s  p50 %.3f p90 %.3f p99 %.3f ms  '
                              '(%d requests)' % (r + 1, name, res['rps'], res['cpu_per_request'] * 1e6, split,
                                                 res['p50'], res['p90'], res['p99'], res['requests']))
                for r in range(args.rounds):
                    a, b = listing['tessary'][r], listing['lighttpd'][r]
                    print('round %d: PROPFIND requests/s ours/lighttpd %.3f (goal >= 1), processor time per request '
                          'ours/lighttpd %.3f' % (r + 1, a['rps'] / b['rps'], a['cpu_per_request'] / b['cpu_per_request']))

            if 'upload' in parts:
                # Two rounds in turn, the first a warm-up whose figures are printed and not used: the
                # first gigabyte written into the page cache after a while pays for memory the
                # machine has not touched yet (over 3x slower here), which would fall on whichever
                # server went first.
                floors = [MinimalServer(share, 65536, server_set), MinimalServer(share, 1 << 20, server_set)]
                targets = [('ours', ours_port), ('lighttpd', theirs_port), ('floor, 64 KiB reads', floors[0].port),
                           ('floor, 1 MiB reads', floors[1].port)]
                before = peak_kb(ours.pid)
                rates = {}
                for rnd in range(2):
                    for name, port in targets:
                        warm_page_cache(big)
                        rates[name] = upload_rate('http://127.0.0.1:%d/upload.bin' % port, big)
                        os.remove(os.path.join(share, 'upload.bin'))
                    print('1 GiB upload, %s: %s' % ('warm-up' if rnd == 0 else 'measured', ', '.join(
                        '%s %.0f MB/s' % (name, rates[name] / 1e6) for name, _ in targets)))
                ours_peak = peak_kb(ours.pid)
                for floor in floors:
                    floor.close()
                raw = raw_loopback_rate(1 << 30, 1 << 20, load_set, server_set)
                ours_up, theirs_up = rates['ours'], rates['lighttpd']
                floor64, floor1m = rates['floor, 64 KiB reads'], rates['floor, 1 MiB reads']
                print('1 GiB upload floor (recv into one buffer, write to the file, nothing else): %.0f MB/s with 64 KiB '
                      'reads, %.0f MB/s with 1 MiB; of raw %.3f and %.3f; ours/floor (64 KiB) %.3f' %
                      (floor64 / 1e6, floor1m / 1e6, floor64 / raw, floor1m / raw, ours_up / floor64))
                print('1 GiB upload: ours %.0f MB/s, lighttpd %.0f MB/s, raw loopback %.0f MB/s; ours/raw %.3f '
                      '(goal >= 0.75), lighttpd/raw %.3f' % (ours_up / 1e6, theirs_up / 1e6, raw / 1e6, ours_up / raw,
                                                            theirs_up / raw))
                print('peak memory over the upload: ours %.1f MiB before, %.1f MiB after (goal < 64)' %
                      (before / 1024, ours_peak / 1024))
            if 'callgrind' in parts:
                if not (shutil.which('valgrind') and shutil.which('cc')):
                    sys.exit('callgrind: valgrind and cc are needed')
                stand_in = os.path.join(work, 'openat2.so')
                with open(os.path.join(work, 'openat2.c'), 'w') as f:
                    f.write(OPENAT2_STAND_IN)
                subprocess.run(['cc', '-O2', '-shared', '-fPIC', '-o', stand_in, os.path.join(work, 'openat2.c'), '-ldl'],
                               check=True)
                env = dict(os.environ, LD_PRELOAD=stand_in)
                requests = args.callgrind_requests
                for label, method, path, count in (('GET of 4 KiB', 'GET', '/small.bin', requests),
                                                   ('PROPFIND Depth 1 of 100 files', 'PROPFIND', '/list/',
                                                    max(4, requests // 5))):
                    kept = args.callgrind_out or work
                    os.makedirs(kept, exist_ok=True)
                    stem = method.lower()
                    port = free_port()
                    ours_count = callgrind_per_request(server_prefix, [tessary, 'serve', share, '--port', str(port)],
                                                       port, count, method, path,
                                                       os.path.join(kept, 'ours-%s.cg' % stem), env)
                    port = free_port()
                    with open(config) as f:
                        text = re.sub(r'server.port = \d+', 'server.port = %d' % port, f.read())
                    callgrind_config = os.path.join(work, 'lighttpd-callgrind.conf')
                    with open(callgrind_config, 'w') as f:
                        f.write(text)
                    theirs_count = callgrind_per_request(server_prefix, ['lighttpd', '-D', '-f', callgrind_config],
                                                         port, count, method, path,
                                                         os.path.join(kept, 'theirs-%s.cg' % stem))
                    print('callgrind, %s (%d requests): ours %.0f instructions a request, lighttpd %.0f, ours/lighttpd '
                          '%.3f' % (label, count, ours_count, theirs_count, ours_count / theirs_count))
            print('load average after: %s' % open('/proc/loadavg').read().split()[:3])
        finally:
            for proc in (ours, theirs):
                proc.terminate()
                proc.wait()


if __name__ == '__main__':
    main()
