#!/usr/bin/python3
"""The Huddle client against curl and Python's json, and its listing as the folder grows.

usage: bench/huddle_bench.py [--documents N] [--rounds R] [--files F] [--no-growth]

Starts the fake Huddle server (tests/fixtures/cloud/huddle/huddle_server.py, HTTPS on loopback
with a certificate made here) over a workspace of N documents (2,000 by default) and one of F
files of 1 MB (100 by default). Ours (bench_huddle_bench in build/release): R listings (10 by
default) of the big folder's resource, each answer parsed and mapped into items, and the F
downloads one after another, each stored as the service stores downloads; the program reports
its processor time (all its threads). The peer: one curl process making the same requests with
the same headers (R listings into files, then the F downloads), its processor time taken from
the children's usage, plus Python's json parsing the R answers (time.process_time). Prints both
and ours / peer (goal at most 1).

Growth: a folder answer of N documents and one of 2N, saved from the server, each parsed and
mapped once by the program under callgrind, counting inside huddleBenchMap; goal: twice the
documents at most 2.2 times the instructions. Not run by CI.
"""
import argparse, hashlib, json, os, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import (build_release_bench, callgrind_instructions, children_cpu_seconds,  # noqa: E402
                        start_loopback_server, write_megabyte_files)

MEDIA = 'application/vnd.huddle.data+json'
TOKEN = 'bench-token'


def ident(prefix, relative):
    return prefix + hashlib.sha1(relative.encode()).hexdigest()[:12]


def start_server(work, documents, files):
    tree = os.path.join(work, 'tree')
    for name, count in (('Big', documents), ('Big2', 2 * documents)):
        os.makedirs(os.path.join(tree, name))
        for i in range(count):
            open(os.path.join(tree, name, 'Document %05d.docx' % i), 'wb').close()
    write_megabyte_files(os.path.join(tree, 'Files'), files)
    server, cert, host = start_loopback_server(ROOT, 'huddle/huddle_server.py', tree, work, ['--client-id', 'bench', '--known-token', TOKEN])
    return server, cert, host


def peer(cert, host, listing, rounds, urls, work):
    config = os.path.join(work, 'curl.conf')
    with open(config, 'w') as f:
        f.write('silent\nfail\ncacert = "%s"\nheader = "Accept: %s"\nheader = "Authorization: OAuth2 %s"\n'
                % (cert, MEDIA, TOKEN))
        for i in range(rounds):
            f.write('url = "%s"\noutput = "%s"\n' % (listing, os.path.join(work, 'peer-list-%d.json' % i)))
        for i, url in enumerate(urls):
            f.write('url = "%s"\noutput = "%s"\n' % (url, os.path.join(work, 'peer-%d.bin' % i)))
    before = children_cpu_seconds()
    subprocess.run(['curl', '-K', config], check=True)
    curl = children_cpu_seconds() - before
    start = time.process_time()
    for i in range(rounds):
        with open(os.path.join(work, 'peer-list-%d.json' % i), 'rb') as f:
            answer = json.loads(f.read())
        assert len(answer['documents']) > 0
    parse = time.process_time() - start
    return curl, parse


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--documents', type=int, default=2000)
    parser.add_argument('--rounds', type=int, default=10)
    parser.add_argument('--files', type=int, default=100)
    parser.add_argument('--no-growth', action='store_true')
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_huddle_bench')
    work = tempfile.mkdtemp(prefix='tsr-huddle-bench-')
    server = None
    try:
        server, cert, host = start_server(work, args.documents, args.files)
        listing = 'https://%s/folders/%s' % (host, ident('f', 'Big'))
        urls = ['https://%s/documents/%s/content' % (host, ident('d', 'Files/file%03d.bin' % i))
                for i in range(args.files)]
        with open(os.path.join(work, 'urls.txt'), 'w') as f:
            f.write('\n'.join(urls) + '\n')
        out = os.path.join(work, 'ours')
        os.makedirs(out)
        ours_list = float(subprocess.run([bench, '--list', cert, host, TOKEN, listing, str(args.rounds)], check=True,
                                         capture_output=True, text=True).stdout)
        ours_files = float(subprocess.run([bench, '--download', cert, host, TOKEN, os.path.join(work, 'urls.txt'), out],
                                          check=True, capture_output=True, text=True).stdout)
        assert all(os.path.getsize(os.path.join(out, '%d.bin' % i)) == 1 << 20 for i in range(args.files))
        shutil.rmtree(out)
        curl, parse = peer(cert, host, listing, args.rounds, urls, work)
        ours = ours_list * args.rounds + ours_files
        theirs = curl + parse
        print('%d documents listed %d times and %d files of 1 MB: ours %.1f ms (listing %.2f ms a round, downloads '
              '%.1f ms), curl %.1f ms + json %.1f ms; ours / peer %.2f (goal <= 1), load %.1f'
              % (args.documents, args.rounds, args.files, ours * 1e3, ours_list * 1e3, ours_files * 1e3, curl * 1e3,
                 parse * 1e3, ours / theirs, os.getloadavg()[0]))
        for name in os.listdir(work):
            if name.startswith('peer-'):
                os.remove(os.path.join(work, name))
        if args.no_growth:
            return
        if not shutil.which('valgrind'):
            print('valgrind is not installed: no instruction counts')
            return
        answers = []
        for name in ('Big', 'Big2'):
            path = os.path.join(work, name + '.json')
            subprocess.run(['curl', '-s', '--fail', '--cacert', cert, '-H', 'Authorization: OAuth2 ' + TOKEN, '-o', path,
                            'https://%s/folders/%s' % (host, ident('f', name))], check=True)
            answers.append(path)
        counts = [callgrind_instructions([bench, '--map', path], 'huddleBenchMap', work) for path in answers]
        print('folder answers of %d and %d documents: %d and %d million instructions; twice the documents: %.3f '
              '(goal <= 2.2)' % (args.documents, 2 * args.documents, counts[0] // 1000000, counts[1] // 1000000,
                                 counts[1] / counts[0]))
    finally:
        if server:
            server.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
