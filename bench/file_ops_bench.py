#!/usr/bin/python3
"""The file browser's copy and move commands against coreutils and curl.

usage: bench/file_ops_bench.py [--files N] [--service-files M] [--runs R] [--no-growth]

Local: a document folder with From/ holding N files of 50 KB (2,000 by default). Ours:
bench_file_ops_bench --local copies every file of From to To through the moving mode and a
picked folder, then moves every file of To to Then; it prints the processor time of the two
commands. The peer: `cp From/* To/ && mv To/* Then/` on the same files, the shell's process tree.
Service: M files (200) moved to the root of a WebDAV account on `tessary serve` (loopback, a
port of its own); the peer uploads the same files with one curl process (`--parallel` off) to the
same server. Median processor time over R runs (3). Goals: ours / peer at most 1.5 for both.
Growth: the local run under callgrind on N and 2N files; goal twice the files at most 2.2 times
the instructions. Not run by CI.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import build_release_bench, build_release_tessary, callgrind_growth, measured  # noqa: E402

PAYLOAD = os.urandom(50 * 1024)


def make_home(home, count):
    documents = os.path.join(home, 'Documents')
    for name in ('From', 'To', 'Then'):
        os.makedirs(os.path.join(documents, name))
    for i in range(count):
        with open(os.path.join(documents, 'From', 'File %05d.txt' % i), 'wb') as f:
            f.write(PAYLOAD)
    return documents


def ours_seconds(command, env):
    out = subprocess.run(command, env=env, check=True, capture_output=True, text=True).stdout
    return float(out.strip().splitlines()[-1])


def start_server(tessary, folder):
    """The server on a loopback port of its own; its notices go to a file beside the folder, so
    that a pipe nobody reads never holds it up."""
    log = open(folder + '.log', 'w+')
    server = subprocess.Popen([tessary, 'serve', folder, '--port', '0', '--bind', '127.0.0.1'], stdout=log)
    for _ in range(500):
        log.seek(0)
        line = log.readline()
        if line.endswith('\n'):
            return server, int(line.strip().rsplit(':', 1)[1].strip('/'))
        time.sleep(0.01)
    server.kill()
    sys.exit('tessary serve did not start')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--files', type=int, default=2000)
    parser.add_argument('--service-files', type=int, default=200)
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--no-growth', action='store_true')
    parser.add_argument('--growth-only', action='store_true')
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_file_ops_bench')
    tessary = build_release_tessary(ROOT)
    work = tempfile.mkdtemp(prefix='tsr-file-ops-bench-')
    try:
        ours, peer = [], []
        for run in range(0 if args.growth_only else args.runs):
            home = os.path.join(work, 'local%d' % run)
            make_home(home, args.files)
            ours.append(ours_seconds([bench, '--local'], dict(os.environ, TESSARY_HOME=home)))
            if len(os.listdir(os.path.join(home, 'Documents', 'Then'))) != args.files:
                sys.exit('the local copy and move did not finish')
            documents = make_home(os.path.join(work, 'peer%d' % run), args.files)
            peer.append(measured(['sh', '-c', 'cd "%s" && cp From/* To/ && mv To/* Then/' % documents])[0])
        if args.growth_only:
            ours = peer = [1.0]
        o, p = statistics.median(ours), statistics.median(peer)
        if not args.growth_only:
            print('%d files of 50 KB copied, then moved: ours %.3f s, cp + mv %.3f s; ours / peer %.2f (goal <= 1.5; '
                  'load %.1f)' % (args.files, o, p, o / p, os.getloadavg()[0]))

        ours, peer = [], []
        for run in range(0 if args.growth_only else args.runs):
            served = os.path.join(work, 'served%d' % run)
            os.makedirs(served)
            server, port = start_server(tessary, served)
            try:
                home = os.path.join(work, 'service%d' % run)
                make_home(home, args.service_files)
                ours.append(ours_seconds([bench, '--service', str(port)], dict(os.environ, TESSARY_HOME=home)))
                # The move counts only when it is whole: every file on the server, none left here.
                if len(os.listdir(served)) != args.service_files or os.listdir(os.path.join(home, 'Documents', 'From')):
                    sys.exit('the move to the service did not finish')
                source = make_home(os.path.join(work, 'curl%d' % run), args.service_files)
                config = os.path.join(work, 'curl%d.conf' % run)
                with open(config, 'w') as f:
                    for name in sorted(os.listdir(os.path.join(source, 'From'))):
                        f.write('upload-file = "%s"\nurl = "http://127.0.0.1:%d/peer-%s"\n'
                                % (os.path.join(source, 'From', name), port, name.replace(' ', '%20')))
                peer.append(measured(['curl', '-s', '-o', '/dev/null', '-K', config])[0])
            finally:
                server.terminate()
                server.wait()
        if not args.growth_only:
            o, p = statistics.median(ours), statistics.median(peer)
            print('%d files of 50 KB moved to tessary serve: ours %.3f s, curl -T %.3f s; ours / peer %.2f (goal <= 1.5; '
                  'load %.1f)' % (args.service_files, o, p, o / p, os.getloadavg()[0]))

        if not args.no_growth and shutil.which('valgrind'):
            homes = []
            for count in (args.files, 2 * args.files):
                homes.append(os.path.join(work, 'growth%d' % count))
                make_home(homes[-1], count)
            counts = callgrind_growth([bench, '--local'], homes)
            print('instructions: %d and %d million; twice the files: %.3f (goal <= 2.2)' %
                  (counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
