#!/usr/bin/python3
"""File sharing started from the settings page against lighttpd with mod_webdav serving the same
kind of folder.

usage: bench/sharing_bench.py [--files N] [--rounds R]

Ours: bench_sharing_bench --serve (the application on the headless host, sharing turned on through
the settings page's switch on loopback). Theirs: lighttpd -D with mod_webdav. For each, curl
uploads N files of 1 MB (200 by default) in one process (PUT, `-T "{...}"`) and then downloads
them again in one process; the processor time (user + system) the server process spent on each
phase, the median of R rounds (3 by default). Goal: ours at most lighttpd's. Not run by CI.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import build_release_bench, free_port, start_lighttpd_webdav, write_megabyte_files  # noqa: E402
from webdav_load import cpu_seconds, wait_for_port  # noqa: E402


def phase_seconds(pid, command):
    before = cpu_seconds(pid)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return cpu_seconds(pid) - before


def transfers(pid, port, sources, names, work):
    """Server processor seconds of the uploads and of the downloads."""
    url = 'http://127.0.0.1:%d/' % port
    upload = phase_seconds(pid, ['curl', '-s', '-f', '-H', 'Expect:', '-T', '{%s}' % ','.join(sources), url])
    fetched = tempfile.mkdtemp(dir=work)
    download = phase_seconds(pid, ['curl', '-s', '-f', '--output-dir', fetched] +
                             [arg for name in names for arg in ('-O', url + name)])
    shutil.rmtree(fetched)
    return upload, download


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--files', type=int, default=200)
    parser.add_argument('--rounds', type=int, default=3)
    args = parser.parse_args()
    if not shutil.which('curl'):
        sys.exit('curl is not installed')
    bench = build_release_bench(ROOT, 'bench_sharing_bench')
    work = tempfile.mkdtemp(prefix='tsr-sharing-bench-')
    try:
        sources = os.path.join(work, 'sources')
        write_megabyte_files(sources, args.files)
        names = sorted(os.listdir(sources))
        paths = [os.path.join(sources, name) for name in names]
        sides = {}
        ours_share, theirs_share = os.path.join(work, 'ours'), os.path.join(work, 'theirs')
        os.makedirs(ours_share)
        os.makedirs(theirs_share)
        ours_port = free_port()
        home = os.path.join(work, 'home')
        os.makedirs(home)
        ours = subprocess.Popen([bench, '--serve', ours_share, str(ours_port)], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True, env=dict(os.environ, TESSARY_HOME=home))
        if not ours.stdout.readline().startswith('http://'):
            sys.exit('sharing did not start')
        sides['ours'] = (ours, ours_port)
        if shutil.which('lighttpd'):
            theirs_port = free_port()
            sides['lighttpd'] = (start_lighttpd_webdav(work, theirs_share, theirs_port), theirs_port)
            wait_for_port(theirs_port)
        results = {}
        for name, (process, port) in sides.items():
            ups, downs = [], []
            for _ in range(args.rounds):
                up, down = transfers(process.pid, port, paths, names, work)
                ups.append(up)
                downs.append(down)
            results[name] = (statistics.median(ups), statistics.median(downs))
        ours.stdin.close()
        ours.wait()
        if 'lighttpd' in sides:
            sides['lighttpd'][0].terminate()
            sides['lighttpd'][0].wait()
        load = os.getloadavg()[0]
        print('%d files of 1 MB, server processor seconds (median of %d, load %.1f):' % (args.files, args.rounds, load))
        for phase, index in (('uploads', 0), ('downloads', 1)):
            line = '  %s: ours %.3f s' % (phase, results['ours'][index])
            if 'lighttpd' in results:
                theirs = results['lighttpd'][index]
                line += ', lighttpd %.3f s, ratio %.2f (goal <= 1)' % (theirs, results['ours'][index] / theirs)
            else:
                line += ', lighttpd not installed'
            print(line)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
