#!/usr/bin/python3
"""Times a WebDAV folder listing of 10,000 files through the client against curl and lxml doing the
same, in processor time.

usage: bench/webdav_client_bench.py [--files N] [--rounds R]
       bench/webdav_client_bench.py --transfer [--mib M] [--rounds R]

Starts lighttpd (mod_webdav) on a free loopback port over a temporary folder of N files (10,000 by
default, names with spaces and letters beyond ASCII). Builds bench_webdav_client_bench in
build/release. R rounds (15 by default) alternate the two sides, so that a change in the machine's
load falls on both: our program lists the folder once to warm up and once timed (Google
Benchmark, processor time of the whole program during the timed listing: request, framing,
multi-status reading, sorting; a long-running application has its heap and its collator set up
by then, as the warm-up gives them), then curl
fetches the same PROPFIND answer (its processor time from the children's resource usage) and
Python's lxml parses it into name, size and folder flag and sorts them (time.process_time). The
script prints the medians, the ratio ours / (curl + lxml) (goal at most 1.0), the ratios' spread
and the load average. Not run by CI.

With --transfer: `tessary webdav put` and `get` of one file of M MiB (1024 by default) against
lighttpd, and curl uploading (-T) and downloading the same file, R rounds (3 by default)
alternating the sides. Prints each side's median processor time (user + system of the process),
the ratios ours / curl (goals: put at most 1.25, get at most 1.5) and our peak resident memory
(goal under 64 MiB).
"""
import argparse, json, os, resource, shutil, statistics, subprocess, sys, tempfile, time, urllib.parse

from lxml import etree

from benchtools import build_release_bench, free_port, measured

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def curl_and_lxml(url):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    body = subprocess.run(['curl', '-s', '-f', '-X', 'PROPFIND', '-H', 'Depth: 1', url], check=True,
                          stdout=subprocess.PIPE).stdout
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    transfer = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    start = time.process_time()
    root = etree.fromstring(body)
    items = []
    for response in root.iter('{DAV:}response'):
        href = urllib.parse.unquote(response.findtext('{DAV:}href'))
        prop = response.find('{DAV:}propstat/{DAV:}prop')
        folder = prop.find('{DAV:}resourcetype/{DAV:}collection') is not None
        items.append((not folder, href, int(prop.findtext('{DAV:}getcontentlength') or 0)))
    items.sort()
    return transfer + time.process_time() - start, len(items)


def build_release_tessary():
    build = os.path.join(ROOT, 'build', 'release')
    subprocess.run(['cmake', '-S', ROOT, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
                    '-DTSR_BUILD_BENCH=ON'], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(['cmake', '--build', build, '--target', 'tessary', '-j', os.environ.get('TSR_JOBS', '2')],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, 'cli', 'tessary')


def transfer(args):
    tessary = build_release_tessary()
    work = tempfile.mkdtemp(prefix='tsr-webdav-transfer-')
    served = os.path.join(work, 'served')
    os.makedirs(served)
    source = os.path.join(work, 'big.bin')
    with open(source, 'wb') as f:
        block = os.urandom(1 << 20)
        for _ in range(args.mib):
            f.write(block)
    port = free_port()
    config = os.path.join(work, 'lighttpd.conf')
    with open(config, 'w') as f:
        f.write('server.document-root = "%s"\nserver.port = %d\nserver.bind = "127.0.0.1"\n'
                'server.modules = ("mod_webdav")\nwebdav.activate = "enable"\nserver.errorlog = "%s/error.log"\n'
                'server.max-request-size = 0\n' % (served, port, work))
    server = subprocess.Popen(['lighttpd', '-D', '-f', config])
    try:
        time.sleep(0.5)
        base = 'http://127.0.0.1:%d/' % port
        got = os.path.join(work, 'got.bin')
        sides = {'put': ([], []), 'get': ([], [])}
        peak = 0
        for _ in range(args.rounds):
            ours, kib = measured([tessary, 'webdav', 'put', source, base])
            peak = max(peak, kib)
            sides['put'][0].append(ours)
            sides['put'][1].append(measured(['curl', '-s', '-f', '-T', source, base + 'curl.bin'])[0])
            ours, kib = measured([tessary, 'webdav', 'get', base + 'big.bin', got])
            peak = max(peak, kib)
            sides['get'][0].append(ours)
            os.remove(got)
            sides['get'][1].append(measured(['curl', '-s', '-f', '-o', got, base + 'big.bin'])[0])
            os.remove(got)
        for name, goal in (('put', 1.25), ('get', 1.5)):
            ours, curl = statistics.median(sides[name][0]), statistics.median(sides[name][1])
            print('%s of %d MiB: ours %.2f s, curl %.2f s processor time, ratio %.2f (goal at most %.2f)'
                  % (name, args.mib, ours, curl, ours / curl, goal))
        print('our peak resident memory: %.1f MiB (goal under 64)' % (peak / 1024.0))
        print('load average: %.2f %.2f %.2f' % os.getloadavg())
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--files', type=int, default=10000)
    parser.add_argument('--rounds', type=int, default=None)
    parser.add_argument('--transfer', action='store_true')
    parser.add_argument('--mib', type=int, default=1024)
    args = parser.parse_args()
    if args.transfer:
        args.rounds = args.rounds or 3
        transfer(args)
        return
    args.rounds = args.rounds or 15
    bench = build_release_bench(ROOT, 'bench_webdav_client_bench')
    work = tempfile.mkdtemp(prefix='tsr-webdav-bench-')
    served = os.path.join(work, 'served', 'big folder')
    os.makedirs(served)
    for i in range(args.files):
        with open(os.path.join(served, 'Dokument %05d é.txt' % i), 'w') as f:
            f.write('x' * (i % 100))
    port = free_port()
    config = os.path.join(work, 'lighttpd.conf')
    with open(config, 'w') as f:
        f.write('server.document-root = "%s"\nserver.port = %d\nserver.bind = "127.0.0.1"\n'
                'server.modules = ("mod_webdav")\nwebdav.activate = "enable"\nserver.errorlog = "%s/error.log"\n'
                % (os.path.join(work, 'served'), port, work))
    server = subprocess.Popen(['lighttpd', '-D', '-f', config])
    try:
        time.sleep(0.5)
        path = '/big%20folder/'
        url = 'http://127.0.0.1:%d%s' % (port, path)
        env = dict(os.environ, TSR_WEBDAV_BENCH_PORT=str(port), TSR_WEBDAV_BENCH_PATH=path)
        report = os.path.join(work, 'report.json')
        ours, theirs, ratios = [], [], []
        for _ in range(args.rounds):
            subprocess.run([bench, '--benchmark_filter=ListFolder', '--benchmark_min_time=0.001',
                            '--benchmark_min_warmup_time=0.001',
                            '--benchmark_out=' + report, '--benchmark_out_format=json'], check=True, env=env,
                           stdout=subprocess.DEVNULL)
            with open(report) as f:
                run = json.load(f)['benchmarks'][0]
            ours.append(run['cpu_time'] / 1000.0)
            theirs.append(curl_and_lxml(url)[0])
            ratios.append(ours[-1] / theirs[-1])
        ratios.sort()
        print('listing of %d files: ours %.1f ms, curl + lxml %.1f ms, ratio of medians %.2f (goal at most 1.0); '
              'round ratios %.2f-%.2f, median %.2f'
              % (args.files, statistics.median(ours) * 1000, statistics.median(theirs) * 1000,
                 statistics.median(ours) / statistics.median(theirs), ratios[0], ratios[-1],
                 statistics.median(ratios)))
        print('load average: %.2f %.2f %.2f' % os.getloadavg())
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work)


if __name__ == '__main__':
    main()
