#!/usr/bin/python3
"""File sharing started from the settings page against lighttpd with mod_webdav serving the same
kind of folder.

usage: bench/sharing_bench.py [--files N] [--rounds R] [--callgrind]

Ours: bench_sharing_bench --serve (the application on the headless host, sharing turned on through
the settings page's switch on loopback). Theirs: lighttpd -D with mod_webdav. For each, curl
uploads N files of 1 MB (200 by default) in one process (PUT, `-T "{...}"`) and then downloads
them again in one process; the processor time (user + system) the server process spent on each
phase, the median of R rounds (3 by default). Goal: ours at most lighttpd's. Not run by CI.

With --callgrind: our server under callgrind instead, counting only while curl uploads and then
downloads N files and, in a second run, 2N; the instructions of each phase and their growth (goal:
twice the files at most 2.2 times the instructions), and the functions that took the most of
the downloads of 2N files. Startup and shutdown are not instrumented.
"""
import argparse, glob, os, shutil, statistics, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import (build_release_bench, callgrind_total, free_port, start_lighttpd_webdav,  # noqa: E402
                        write_megabyte_files)
from webdav_load import cpu_split, wait_for_port  # noqa: E402


def phase_seconds(pid, command):
    """The server's user and system seconds during command."""
    before = cpu_split(pid)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    after = cpu_split(pid)
    return after[0] - before[0], after[1] - before[1]


def transfers(pid, port, sources, names, work):
    """Server processor seconds of the uploads and of the downloads."""
    url = 'http://127.0.0.1:%d/' % port
    upload = phase_seconds(pid, ['curl', '-s', '-f', '-H', 'Expect:', '-T', '{%s}' % ','.join(sources), url])
    fetched = tempfile.mkdtemp(dir=work)
    download = phase_seconds(pid, ['curl', '-s', '-f', '--output-dir', fetched] +
                             [arg for name in names for arg in ('-O', url + name)])
    shutil.rmtree(fetched)
    return upload, download


def sharing_callgrind_run(bench, files, work):
    """Instructions of our server's uploads and downloads of files 1 MB files, and the output
    file of the downloads."""
    run = tempfile.mkdtemp(dir=work)
    sources, share, home = (os.path.join(run, name) for name in ('sources', 'share', 'home'))
    write_megabyte_files(sources, files)
    os.makedirs(share)
    os.makedirs(home)
    names = sorted(os.listdir(sources))
    port = free_port()
    out = os.path.join(run, 'callgrind.out')
    server = subprocess.Popen(['valgrind', '--tool=callgrind', '--instr-atstart=no', '--callgrind-out-file=' + out,
                               bench, '--serve', share, str(port)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, env=dict(os.environ, TESSARY_HOME=home))
    if not server.stdout.readline().startswith('http://'):
        sys.exit('sharing did not start under callgrind')

    def control(*flags):
        subprocess.run(['callgrind_control'] + list(flags) + [str(server.pid)], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    url = 'http://127.0.0.1:%d/' % port
    fetched = os.path.join(run, 'fetched')
    os.makedirs(fetched)
    control('-i', 'on')
    control('-z')
    subprocess.run(['curl', '-s', '-f', '-H', 'Expect:', '-T', '{%s}' % ','.join(os.path.join(sources, n) for n in names),
                    url], check=True, stdout=subprocess.DEVNULL)
    control('-d', 'uploads')
    subprocess.run(['curl', '-s', '-f', '--output-dir', fetched] + [a for n in names for a in ('-O', url + n)],
                   check=True, stdout=subprocess.DEVNULL)
    control('-d', 'downloads')
    control('-i', 'off')
    server.stdin.close()
    server.wait()
    dumps = sorted((f for f in glob.glob(out + '.*') if f.rsplit('.', 1)[1].isdigit()),
                   key=lambda f: int(f.rsplit('.', 1)[1]))
    if len(dumps) < 2:
        sys.exit('callgrind wrote %d dumps' % len(dumps))
    return callgrind_total(dumps[0]), callgrind_total(dumps[1]), dumps[1]


def sharing_callgrind(bench, files, work):
    if not shutil.which('valgrind'):
        print('valgrind is not installed: no instruction counts')
        return
    small = sharing_callgrind_run(bench, files, work)
    large = sharing_callgrind_run(bench, 2 * files, work)
    for phase, index in (('uploads', 0), ('downloads', 1)):
        print('instructions of the %s: %d files %.1f million, %d files %.1f million; growth %.3f (goal <= 2.2)' %
              (phase, files, small[index] / 1e6, 2 * files, large[index] / 1e6, large[index] / small[index]))
    annotated = subprocess.run(['callgrind_annotate', '--inclusive=no', large[2]], check=True,
                               capture_output=True, text=True).stdout
    print('functions that took the most of the downloads of %d files (self instructions):' % (2 * files))
    rows = [line for line in annotated.splitlines() if '(' in line and line.strip()[:1].isdigit()]
    for line in rows[:12]:
        print('  ' + line.strip()[:150])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--files', type=int, default=200)
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--callgrind', action='store_true')
    args = parser.parse_args()
    if not shutil.which('curl'):
        sys.exit('curl is not installed')
    bench = build_release_bench(ROOT, 'bench_sharing_bench')
    work = tempfile.mkdtemp(prefix='tsr-sharing-bench-')
    if args.callgrind:
        try:
            sharing_callgrind(bench, args.files, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        return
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
        results, splits = {}, {}
        for name, (process, port) in sides.items():
            ups, downs = [], []
            for _ in range(args.rounds):
                up, down = transfers(process.pid, port, paths, names, work)
                ups.append(up)
                downs.append(down)
            results[name] = tuple(statistics.median(sum(t) for t in times) for times in (ups, downs))
            splits[name] = tuple((statistics.median(t[0] for t in times), statistics.median(t[1] for t in times))
                                 for times in (ups, downs))
        ours.stdin.close()
        ours.wait()
        if 'lighttpd' in sides:
            sides['lighttpd'][0].terminate()
            sides['lighttpd'][0].wait()
        load = os.getloadavg()[0]
        print('%d files of 1 MB, server processor seconds (median of %d, load %.1f):' % (args.files, args.rounds, load))
        for phase, index in (('uploads', 0), ('downloads', 1)):
            line = '  %s: ours %.3f s (user %.2f, system %.2f)' % ((phase, results['ours'][index]) +
                                                                  splits['ours'][index])
            if 'lighttpd' in results:
                theirs = results['lighttpd'][index]
                line += ', lighttpd %.3f s (user %.2f, system %.2f), ratio %.2f (goal <= 1)' % (
                    (theirs,) + splits['lighttpd'][index] + (results['ours'][index] / theirs,))
            else:
                line += ', lighttpd not installed'
            print(line)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
