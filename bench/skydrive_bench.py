#!/usr/bin/python3
"""The SkyDrive service against curl with Python's json, and its listing as the folder grows.

usage: bench/skydrive_bench.py [--entries N] [--rounds R] [--files F] [--no-growth]

Starts the fake SkyDrive server (tests/fixtures/cloud/skydrive/skydrive_server.py, HTTPS on
loopback with a certificate made here) over a top folder of N documents (2,000 by default) and a
folder "Files" of F files of 1 MB (100 by default). Ours (bench_skydrive_bench in build/release):
R forced listings (5 by default) of the top folder, each the entries' request with the records
made into items; and the F downloads one after another, each the location request and the pieces
of 256 KB written into the local copy; the program reports its processor time (all its threads).
The peer: one curl process making the same requests with the same headers, its processor time
taken from the children's usage, plus Python's json parsing the listings and the locations
(time.process_time). Prints both and ours / peer (goal at most 1).

Growth: a listing answer of N records and one of 2N, written with the server's own records, each
read and made into items once by the program under callgrind, counting inside skyDriveBenchMap;
goal: twice the entries at most 2.2 times the instructions. Not run by CI.
"""
import argparse, json, os, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import (build_release_bench, callgrind_instructions, children_cpu_seconds,  # noqa: E402
                        start_loopback_server, write_megabyte_files)

TOKEN = 'bench-token'
PIECE = 256 << 10


def peer(cert, host, entries_rounds, file_ids, work):
    common = 'silent\nfail\ncacert = "%s"\n' % cert
    bearer = 'header = "Authorization: Bearer %s"\n' % TOKEN
    blocks = []
    for r in range(entries_rounds):
        blocks.append(common + bearer + 'url = "https://%s/v5.0/me/skydrive/files"\noutput = "%s"\n'
                      % (host, os.path.join(work, 'peer-list-%d.json' % r)))
    for i, file_id in enumerate(file_ids):
        blocks.append(common + bearer + 'url = "https://%s/v5.0/%s/content?suppress_redirects=true"\noutput = "%s"\n'
                      % (host, file_id, os.path.join(work, 'peer-where-%d.json' % i)))
        for p in range((1 << 20) // PIECE):
            blocks.append(common + 'header = "Range: bytes=%d-%d"\nurl = "https://%s/dl/%s"\noutput = "%s"\n'
                          % (p * PIECE, (p + 1) * PIECE - 1, host, file_id,
                             os.path.join(work, 'peer-%d-%d.bin' % (i, p))))
    config = os.path.join(work, 'curl.conf')
    with open(config, 'w') as f:
        f.write('next\n'.join(blocks))
    before = children_cpu_seconds()
    subprocess.run(['curl', '-K', config], check=True)
    curl = children_cpu_seconds() - before
    start = time.process_time()
    records = 0
    for r in range(entries_rounds):
        with open(os.path.join(work, 'peer-list-%d.json' % r), 'rb') as f:
            records += len(json.loads(f.read())['data'])
    for i in range(len(file_ids)):
        with open(os.path.join(work, 'peer-where-%d.json' % i), 'rb') as f:
            assert json.loads(f.read())['location']
    parse = time.process_time() - start
    return curl, parse, records


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--entries', type=int, default=2000)
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--files', type=int, default=100)
    parser.add_argument('--no-growth', action='store_true')
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_skydrive_bench')
    work = tempfile.mkdtemp(prefix='tsr-skydrive-bench-')
    server = None
    try:
        tree = os.path.join(work, 'tree')
        os.makedirs(tree)
        for i in range(args.entries):
            open(os.path.join(tree, 'Document %05d.docx' % i), 'wb').close()
        write_megabyte_files(os.path.join(tree, 'Files'), args.files)
        server, cert, host = start_loopback_server(ROOT, 'skydrive/skydrive_server.py', tree, work,
                                                   ['--client-id', 'bench', '--known-token', TOKEN])
        sys.path.insert(0, os.path.join(ROOT, 'tests/fixtures/cloud/skydrive'))
        import skydrive_server
        skydrive_server.base.ARGS.update(root=tree, api_host=host)
        file_ids = [skydrive_server.ident('Files/file%03d.bin' % i) for i in range(args.files)]
        ours_list = float(subprocess.run([bench, '--list', cert, host, TOKEN, os.path.join(work, 'keys-list'),
                                          str(args.rounds)], check=True, capture_output=True, text=True).stdout)
        ours_files = float(subprocess.run([bench, '--download', cert, host, TOKEN, os.path.join(work, 'keys-files'),
                                           'Files'], check=True, capture_output=True, text=True).stdout)
        curl, parse, records = peer(cert, host, args.rounds, file_ids, work)
        assert records == args.rounds * (args.entries + 1)
        ours = ours_list * args.rounds + ours_files
        theirs = curl + parse
        print('%d entries listed %d times and %d files of 1 MB in pieces: ours %.1f ms (listing %.2f ms a round, '
              'downloads %.1f ms), curl %.1f ms + json %.1f ms; ours / peer %.2f (goal <= 1), load %.1f'
              % (args.entries, args.rounds, args.files, ours * 1e3, ours_list * 1e3, ours_files * 1e3, curl * 1e3,
                 parse * 1e3, ours / theirs, os.getloadavg()[0]))
        for name in os.listdir(work):
            if name.startswith('peer-'):
                os.remove(os.path.join(work, name))
        if args.no_growth:
            return
        if not shutil.which('valgrind'):
            print('valgrind is not installed: no instruction counts')
            return
        names = sorted(n for n in os.listdir(tree) if n.endswith('.docx'))
        counts = []
        for count in (args.entries, 2 * args.entries):
            records = [dict(skydrive_server.item(names[i % len(names)]), id='file.%d' % i) for i in range(count)]
            path = os.path.join(work, 'listing-%d.json' % count)
            with open(path, 'w') as f:
                json.dump({'data': records}, f)
            counts.append(callgrind_instructions([bench, '--map', path], 'skyDriveBenchMap', work))
        print('listing answers of %d and %d records: %d and %d million instructions; twice the entries: %.3f '
              '(goal <= 2.2)' % (args.entries, 2 * args.entries, counts[0] // 1000000, counts[1] // 1000000,
                                 counts[1] / counts[0]))
    finally:
        if server:
            server.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
