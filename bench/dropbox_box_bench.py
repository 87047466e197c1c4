#!/usr/bin/python3
"""The Dropbox and Box clients against curl with Python's json, and their listings as the folder grows.

usage: bench/dropbox_box_bench.py [--entries N] [--rounds R] [--files F] [--no-growth]

Per service, starts the fake server (tests/fixtures/cloud/dropbox-box/dropbox_box_server.py, HTTPS
on loopback with a certificate made here, Dropbox pages of 1,000 entries) over a folder of N
entries (2,000 by default) and one of F files of 1 MB (100 by default). Ours
(bench_dropbox_box_bench in build/release): R listings (5 by default) of the big folder made
into items, and the F downloads one after another; the program reports its processor time. The
peer: one curl process making the same requests with the same bodies and headers, its processor
time taken from the children's usage, plus Python's json parsing the answers
(time.process_time). Prints both and ours / peer (goal at most 1).

Growth: a listing answer of N entries and one of 2N, written with the server's own entries, each
read and made into items once by the program under callgrind, counting inside dropboxBoxBenchMap;
goal: twice the entries at most 2.2 times the instructions. Not run by CI.
"""
import argparse, json, os, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import (build_release_bench, callgrind_instructions, children_cpu_seconds,  # noqa: E402
                        start_loopback_server, write_megabyte_files)

sys.path.insert(0, os.path.join(ROOT, 'tests/fixtures/cloud/dropbox-box'))
sys.path.insert(0, os.path.join(ROOT, 'tests/fixtures/cloud/huddle'))
import dropbox_box_server  # noqa: E402
import huddle_server  # noqa: E402

TOKEN = 'bench-token'


def start_server(kind, work, entries, files):
    tree = os.path.join(work, kind, 'tree')
    os.makedirs(os.path.join(tree, 'Big'))
    for i in range(entries):
        open(os.path.join(tree, 'Big', 'Document %05d.docx' % i), 'wb').close()
    write_megabyte_files(os.path.join(tree, 'Files'), files)
    server, cert, host = start_loopback_server(ROOT, 'dropbox-box/dropbox_box_server.py', tree, os.path.join(work, kind),
                                               ['--kind', kind, '--client-id', 'bench', '--known-token', TOKEN,
                                                '--page-size', '1000'])
    return server, tree, cert, host


def peer(kind, cert, host, folder, rounds, files, work):
    """curl's processor seconds and json's for the same requests."""
    common = 'silent\nfail\ncacert = "%s"\nheader = "Authorization: Bearer %s"\n' % (cert, TOKEN)
    blocks, pages = [], []
    for r in range(rounds):
        if kind == 'dropbox':
            for p, body in enumerate([{'path': folder}, {'cursor': folder.lstrip('/') + '|1000'}]):
                path = os.path.join(work, 'peer-page-%d-%d.json' % (r, p))
                blocks.append(common + 'header = "Content-Type: application/json"\nurl = "https://%s/2/files/list_folder%s"\n'
                              'data-binary = %s\noutput = "%s"\n'
                              % (host, '' if p == 0 else '/continue', json.dumps(json.dumps(body)), path))
                pages.append(path)
        else:
            path = os.path.join(work, 'peer-page-%d.json' % r)
            blocks.append(common + 'url = "https://%s/2.0/folders/%s/items?fields=size,name,modified_at"\noutput = "%s"\n'
                          % (host, folder, path))
            pages.append(path)
    for i, name in enumerate(files):
        out = os.path.join(work, 'peer-%d.bin' % i)
        if kind == 'dropbox':
            blocks.append(common + 'request = "POST"\nheader = "Dropbox-API-Arg: {\\"path\\":\\"%s\\"}"\n'
                          'url = "https://%s/2/files/download"\noutput = "%s"\n' % (name, host, out))
        else:
            blocks.append(common + 'location\nurl = "https://%s/2.0/files/%s/content"\noutput = "%s"\n' % (host, name, out))
    config = os.path.join(work, 'curl-%s.conf' % kind)
    with open(config, 'w') as f:
        f.write('next\n'.join(blocks))
    before = children_cpu_seconds()
    subprocess.run(['curl', '-K', config], check=True)
    curl = children_cpu_seconds() - before
    start = time.process_time()
    count = 0
    for path in pages:
        with open(path, 'rb') as f:
            count += len(json.loads(f.read())['entries'])
    parse = time.process_time() - start
    return curl, parse, count


def listing_answer(kind, tree, count, path):
    names = sorted(os.listdir(os.path.join(tree, 'Big')))
    huddle_server.ARGS.update(root=tree)
    if kind == 'dropbox':
        # Names in one folder are distinct, as the service keeps them.
        entries = [dict(dropbox_box_server.dropbox_meta('Big/' + names[i % len(names)]), name='Entry %05d.docx' % i,
                        path_display='/Big/Entry %05d.docx' % i) for i in range(count)]
        answer = {'entries': entries, 'cursor': '', 'has_more': False}
    else:
        entries = [dict(dropbox_box_server.box_entry('Big/' + names[i % len(names)]), id=str(i),
                        name='Entry %05d.docx' % i) for i in range(count)]
        answer = {'total_count': count, 'entries': entries}
    with open(path, 'w') as f:
        json.dump(answer, f)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--entries', type=int, default=2000)
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--files', type=int, default=100)
    parser.add_argument('--no-growth', action='store_true')
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_dropbox_box_bench')
    work = tempfile.mkdtemp(prefix='tsr-dropbox-box-bench-')
    try:
        for kind in ('dropbox', 'box'):
            server = None
            try:
                server, tree, cert, host = start_server(kind, work, args.entries, args.files)
                if kind == 'dropbox':
                    folder = '/Big'
                    files = ['/Files/file%03d.bin' % i for i in range(args.files)]
                else:
                    folder = dropbox_box_server.box_ident('Big')
                    files = [dropbox_box_server.box_ident('Files/file%03d.bin' % i) for i in range(args.files)]
                listed = os.path.join(work, kind + '-files.txt')
                with open(listed, 'w') as f:
                    f.write('\n'.join(files) + '\n')
                out = os.path.join(work, kind + '-ours')
                os.makedirs(out)
                ours_list = float(subprocess.run([bench, '--list', kind, cert, host, TOKEN, folder, str(args.rounds)],
                                                 check=True, capture_output=True, text=True).stdout)
                ours_files = float(subprocess.run([bench, '--download', kind, cert, host, TOKEN, listed, out],
                                                  check=True, capture_output=True, text=True).stdout)
                assert all(os.path.getsize(os.path.join(out, '%d.bin' % i)) == 1 << 20 for i in range(args.files))
                shutil.rmtree(out)
                curl, parse, count = peer(kind, cert, host, folder, args.rounds, files, work)
                assert count >= args.rounds * args.entries
                ours = ours_list * args.rounds + ours_files
                theirs = curl + parse
                print('%s: %d entries listed %d times and %d files of 1 MB: ours %.1f ms (listing %.2f ms a round, '
                      'downloads %.1f ms), curl %.1f ms + json %.1f ms; ours / peer %.2f (goal <= 1), load %.1f'
                      % (kind, args.entries, args.rounds, args.files, ours * 1e3, ours_list * 1e3, ours_files * 1e3,
                         curl * 1e3, parse * 1e3, ours / theirs, os.getloadavg()[0]))
                for name in os.listdir(work):
                    if name.startswith('peer-'):
                        os.remove(os.path.join(work, name))
                if args.no_growth:
                    continue
                if not shutil.which('valgrind'):
                    print('valgrind is not installed: no instruction counts')
                    continue
                counts = []
                for count in (args.entries, 2 * args.entries):
                    path = os.path.join(work, '%s-listing-%d.json' % (kind, count))
                    listing_answer(kind, tree, count, path)
                    counts.append(callgrind_instructions([bench, '--map', kind, path], 'dropboxBoxBenchMap', work))
                print('%s: listings of %d and %d entries: %d and %d million instructions; twice the entries: %.3f '
                      '(goal <= 2.2)' % (kind, args.entries, 2 * args.entries, counts[0] // 1000000,
                                         counts[1] // 1000000, counts[1] / counts[0]))
            finally:
                if server:
                    server.terminate()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
