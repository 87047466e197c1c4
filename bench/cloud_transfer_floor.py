#!/usr/bin/python3
"""The floors under bench/fixed_webdav_bench.py and bench/sharefile_bench.py: the same bytes moved
with no HTTP or no service around them, against the same peers.

usage: bench/cloud_transfer_floor.py [--part webdav|sharefile|both] [--files N] [--entries E]
                                     [--rounds R] [--downloads F]

webdav: makes the fixed-WebDAV bench's authority and certificate for the Soonr host name and starts
a Python TLS server on loopback (one connection, bounded, stopping by itself) that sends N
megabytes (200 by default), then reads N megabytes and answers one byte. Ours
(bench_fixed_webdav_bench --floor): the platform's client socket, verified for that name, writes
each received megabyte to a file of its own and removes it, then sends the N upload files in 64
KiB blocks: what the service's 2N transfers cannot go under, for the TLS library moving those
bytes through our socket layer and the files read and written, with no request, answer or sign-in.
Its processor time is set against curl's for the whole WebDAV workload (lighttpd, Digest, 2N
requests on one connection), run here as the bench runs it.

sharefile: the fake ShareFile server as bench/sharefile_bench.py starts it (E entries, 5,000 by
default; F files of 1 MB, 100 by default). Ours (bench_sharefile_bench --floor): the bench's peer's
requests (R listings, 10 by default; for each file the link and its bytes) through the platform's
HTTP client with no service: each answer read by the JSON reader within the service's bounds, the
bytes to a partial file renamed into place; the service's mapping, sorting and items left out.
Against the same peer as the bench: curl making those requests plus Python's json reading the R
listings. Also our JSON reader alone on one listing answer against json.loads.

Prints each floor, the peer, and floor / peer: the least ours / peer the service could reach.
R rounds alternate the sides; medians. Not run by CI.
"""
import argparse, glob, json, os, shutil, socket, ssl, statistics, subprocess, sys, tempfile, threading, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import build_release_bench, free_port, write_megabyte_files  # noqa: E402
import fixed_webdav_bench as webdav  # noqa: E402
import sharefile_bench as sharefile  # noqa: E402

MEGABYTE = 1 << 20


def serve_raw_tls(cert, key, port, megabytes, lifetime=600):
    """One connection: megabytes out, megabytes in, one byte back; then the server ends."""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    listener = socket.create_server(('127.0.0.1', port))
    listener.settimeout(lifetime)
    block = os.urandom(MEGABYTE)

    def run():
        try:
            raw, _ = listener.accept()
            raw.settimeout(lifetime)
            with context.wrap_socket(raw, server_side=True) as tls:
                for _ in range(megabytes):
                    tls.sendall(block)
                left = megabytes * MEGABYTE
                while left > 0:
                    got = tls.recv(min(left, 1 << 18))
                    if not got:
                        return
                    left -= len(got)
                tls.sendall(b'!')
        except OSError:
            pass
        finally:
            listener.close()

    thread = threading.Thread(target=run, daemon=True)
    thread.start()
    return thread


def webdav_part(args, work):
    bench = build_release_bench(ROOT, 'bench_fixed_webdav_bench')
    top = os.path.join(work, 'served', 'cloud-drive')
    write_megabyte_files(top, args.files)
    write_megabyte_files(os.path.join(work, 'uploads'), args.files)
    uploads_folder = os.path.join(work, 'uploads')
    uploads = sorted(glob.glob(os.path.join(uploads_folder, '*.bin')))
    files = sorted(os.listdir(top))
    ca, cert, key = webdav.make_certificates(work)
    port = free_port()
    server = webdav.start_lighttpd(work, os.path.join(work, 'served'), cert, key, port)
    floors, peers = [], []
    try:
        for _ in range(args.rounds):
            raw_port = free_port()
            thread = serve_raw_tls(cert, key, raw_port, args.files)
            run = subprocess.run([bench, '--floor', ca, str(raw_port), str(args.files), uploads_folder],
                                 capture_output=True, text=True)
            thread.join(60)
            if run.returncode != 0:
                sys.exit('bench_fixed_webdav_bench --floor failed:\n' + run.stderr)
            floors.append(float(run.stdout))
            peers.append(webdav.peer(work, ca, port, files, uploads))
            for name in os.listdir(top):
                if name.startswith('curl-'):
                    os.remove(os.path.join(top, name))
    finally:
        server.terminate()
        server.wait()
    floor, peer = statistics.median(floors), statistics.median(peers)
    print('webdav: %d MB down and %d MB up over one TLS connection, no HTTP: ours %.3f s (rounds %s); curl\'s '
          'whole WebDAV workload %.3f s (rounds %s); floor / curl %.2f'
          % (args.files, args.files, floor, ' '.join('%.3f' % t for t in floors), peer,
             ' '.join('%.3f' % t for t in peers), floor / peer))


def sharefile_part(args, work):
    bench = build_release_bench(ROOT, 'bench_sharefile_bench')
    floor_bench = build_release_bench(ROOT, 'bench_cloud_floor_bench')
    server, cert, domain = sharefile.start_server(work, args.entries, args.downloads)
    try:
        requests = os.path.join(work, 'requests.txt')
        with open(requests, 'w') as f:
            for _ in range(args.listings):
                f.write('json %s\n' % sharefile.rest(domain, 'folder.aspx', 'list', sharefile.ident('Big')))
            for i in range(args.downloads):
                item = sharefile.ident('Files/file%03d.bin' % i)
                f.write('link %s %s\n' % (sharefile.rest(domain, 'file.aspx', 'download', item),
                                          os.path.join(work, 'floor-%d.bin' % i)))
        floors, peers, curls, parses = [], [], [], []
        for _ in range(args.rounds):
            run = subprocess.run([bench, '--floor', cert, requests], capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit('bench_sharefile_bench --floor failed:\n' + run.stderr)
            floors.append(float(run.stdout))
            assert all(os.path.getsize(os.path.join(work, 'floor-%d.bin' % i)) == MEGABYTE
                       for i in range(args.downloads))
            curl, parse = sharefile.peer(cert, domain, args.listings, args.downloads, work)
            curls.append(curl)
            parses.append(parse)
            peers.append(curl + parse)
        answer = os.path.join(work, 'peer-list-0.json')
        ours_parse = float(subprocess.run([floor_bench, '--parse', answer, '20'], check=True, capture_output=True,
                                          text=True).stdout)
        with open(answer, 'rb') as f:
            text = f.read()
        start = time.process_time()
        for _ in range(20):
            json.loads(text)
        python_parse = (time.process_time() - start) / 20
    finally:
        server.terminate()
    floor, peer = statistics.median(floors), statistics.median(peers)
    print('sharefile: the bench\'s requests (%d listings of %d entries, %d links and files of 1 MB) through the '
          'HTTP client, answers read, no service: ours %.1f ms (rounds %s); curl %.1f ms + json %.1f ms = %.1f ms; '
          'floor / peer %.2f' % (args.listings, args.entries, args.downloads, floor * 1e3,
                                 ' '.join('%.1f' % (t * 1e3) for t in floors), statistics.median(curls) * 1e3,
                                 statistics.median(parses) * 1e3, peer * 1e3, floor / peer))
    print('sharefile: one listing answer (%d bytes) read: ours %.2f ms, Python json %.2f ms; ours / Python %.2f'
          % (len(text), ours_parse * 1e3, python_parse * 1e3, ours_parse / python_parse))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--part', choices=('webdav', 'sharefile', 'both'), default='both')
    parser.add_argument('--files', type=int, default=200)
    parser.add_argument('--entries', type=int, default=5000)
    parser.add_argument('--listings', type=int, default=10)
    parser.add_argument('--downloads', type=int, default=100)
    parser.add_argument('--rounds', type=int, default=3)
    args = parser.parse_args()
    for part, run in (('webdav', webdav_part), ('sharefile', sharefile_part)):
        if args.part not in (part, 'both'):
            continue
        work = tempfile.mkdtemp(prefix='tsr-transfer-floor-')
        try:
            run(args, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    print('load average: %.2f %.2f %.2f' % os.getloadavg())


if __name__ == '__main__':
    main()
