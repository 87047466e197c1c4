#!/usr/bin/python3
"""Times a WebDAV folder listing of 10,000 files through the client against curl and lxml doing the
same, in processor time.

usage: bench/webdav_client_bench.py [--files N] [--rounds R]

Starts lighttpd (mod_webdav) on a free loopback port over a temporary folder of N files (10,000 by
default, names with spaces and letters beyond ASCII). Builds bench_webdav_client_bench in
build/release and runs it (Google Benchmark, processor time of the whole program per listing:
request, framing, multi-status reading, sorting). In the same run, R times (9 by default) before
and after our program, curl fetches the same PROPFIND answer (its processor time from the
children's resource usage) and Python's lxml parses it into name, size and folder flag
(time.process_time around the parse); the script prints the medians, the ratio ours / (curl + lxml)
(goal at most 1.0) and the load average. Not run by CI.
"""
import argparse, os, resource, shutil, socket, statistics, subprocess, sys, tempfile, time, urllib.parse

from lxml import etree

from benchtools import benchmark_medians, build_release_bench

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def free_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--files', type=int, default=10000)
    parser.add_argument('--rounds', type=int, default=9)
    args = parser.parse_args()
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
        theirs = [curl_and_lxml(url)[0] for _ in range(args.rounds)]
        ours = benchmark_medians([bench, '--benchmark_filter=ListFolder'],
                                 dict(os.environ, TSR_WEBDAV_BENCH_PORT=str(port), TSR_WEBDAV_BENCH_PATH=path),
                                 work)['ListFolder/process_time/real_time']
        theirs += [curl_and_lxml(url)[0] for _ in range(args.rounds)]
        yardstick = statistics.median(theirs)
        print('listing of %d files: ours %.1f ms, curl + lxml %.1f ms, ratio %.2f (goal at most 1.0)'
              % (args.files, ours * 1000, yardstick * 1000, ours / yardstick))
        print('load average: %.2f %.2f %.2f' % os.getloadavg())
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work)


if __name__ == '__main__':
    main()
