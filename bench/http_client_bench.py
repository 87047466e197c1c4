#!/usr/bin/python3
"""Times a download of 1 GiB from a loopback server through the HTTP client against curl doing the
same, in processor time.

usage: bench/http_client_bench.py [--mib M] [--rounds R]

Writes a file of M MiB (1024 by default) of random bytes into a temporary folder and serves it with
lighttpd on a free loopback port. Builds bench_http_client_bench in build/release. R rounds (5 by
default) alternate the two sides, so that a change in the machine's load falls on both: our
program (HTTPClient with a download file and a progress callback, its callbacks on the main run
loop) and `curl -s -f -o FILE URL` each download the file into the same folder, which is removed
after every run. Each side's figure is the processor time (user + system) of its whole process
tree from wait4, start-up included (a few milliseconds on either side); the server's is not
counted. Prints each side's median, the ratio ours / curl (goal at most 1.2), the rounds' ratios and
the load average. Not run by CI.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile, time, urllib.request

from benchtools import build_release_bench, free_port, measured

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--mib', type=int, default=1024)
    parser.add_argument('--rounds', type=int, default=5)
    args = parser.parse_args()
    if not shutil.which('lighttpd') or not shutil.which('curl'):
        sys.exit('lighttpd and curl are needed (scripts/bootstrap --test)')
    bench = build_release_bench(ROOT, 'bench_http_client_bench')
    work = tempfile.mkdtemp(prefix='tsr-http-bench-')
    served = os.path.join(work, 'served')
    os.makedirs(served)
    size = args.mib << 20
    with open(os.path.join(served, 'big.bin'), 'wb') as f:
        block = os.urandom(1 << 20)
        for _ in range(args.mib):
            f.write(block)
    port = free_port()
    config = os.path.join(work, 'lighttpd.conf')
    with open(config, 'w') as f:
        f.write('server.document-root = "%s"\nserver.port = %d\nserver.bind = "127.0.0.1"\n'
                'server.errorlog = "%s/error.log"\n' % (served, port, work))
    server = subprocess.Popen(['lighttpd', '-D', '-f', config])
    try:
        url = 'http://127.0.0.1:%d/big.bin' % port
        for _ in range(50):
            try:
                urllib.request.urlopen(url, timeout=1).close()
                break
            except OSError:
                time.sleep(0.1)
        got = os.path.join(work, 'got.bin')
        env = dict(os.environ, TSR_HTTP_BENCH_URL=url, TSR_HTTP_BENCH_FILE=got)
        ours, theirs = [], []
        for _ in range(args.rounds):
            ours.append(measured([bench, '--benchmark_filter=DownloadToFile'], env)[0])
            if os.path.getsize(got) != size:
                sys.exit('our download has %d bytes, not %d' % (os.path.getsize(got), size))
            os.remove(got)
            theirs.append(measured(['curl', '-s', '-f', '-o', got, url])[0])
            os.remove(got)
        ratios = sorted(a / b for a, b in zip(ours, theirs))
        print('download of %d MiB: ours %.3f s, curl %.3f s processor time, ratio %.2f (goal at most 1.2); '
              'round ratios %.2f-%.2f'
              % (args.mib, statistics.median(ours), statistics.median(theirs),
                 statistics.median(ours) / statistics.median(theirs), ratios[0], ratios[-1]))
        print('ours: %s' % ' '.join('%.3f' % t for t in ours))
        print('curl: %s' % ' '.join('%.3f' % t for t in theirs))
        print('load average: %.2f %.2f %.2f' % os.getloadavg())
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work)


if __name__ == '__main__':
    main()
