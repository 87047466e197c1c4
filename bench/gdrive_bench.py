#!/usr/bin/python3
"""The Drive client against curl with Python's json and email, and its listing as the folder grows.

usage: bench/gdrive_bench.py [--children N] [--rounds R] [--files F] [--no-growth]

Starts the fake Drive server (tests/fixtures/cloud/gdrive/gdrive_server.py, HTTPS on loopback with
a certificate made here, pages of 1,000 children) over a folder of N children (2,000 by default)
and one of F files of 1 MB (100 by default). Ours (bench_gdrive_bench in build/release): R
listings (5 by default) of the big folder, each the children query with its pages and the batches
of 100 file gets, the records made into items; and the F downloads one after another, each stored
as the session stores downloads; the program reports its processor time (all its threads). The
peer: one curl process making the same requests with the same bodies and headers, its processor
time taken from the children's usage, plus Python's json parsing the children pages and the
records and its email package parsing the multipart batch answers (time.process_time). Prints
both and ours / peer (goal at most 1).

Growth: a batch answer of N records and one of 2N, written with the server's own records, each
read and made into items once by the program under callgrind, counting inside gdriveBenchMap;
goal: twice the children at most 2.2 times the instructions. Not run by CI.
"""
import argparse, email.parser, hashlib, json, os, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import (build_release_bench, callgrind_instructions, children_cpu_seconds,  # noqa: E402
                        start_loopback_server, write_megabyte_files)

TOKEN = 'bench-token'
BATCH = 100


def ident(relative):
    return 'i' + hashlib.sha1(relative.encode()).hexdigest()[:12]


def batch_body(ids):
    body = ''.join('--tsr_gdrive_batch\r\nContent-Type: application/http\r\nContent-ID: <item-%d>\r\n\r\n'
                   'GET /drive/v2/files/%s\r\n\r\n' % (i, file_id) for i, file_id in enumerate(ids))
    return body + '--tsr_gdrive_batch--\r\n'


def start_server(work, children, files):
    tree = os.path.join(work, 'tree')
    os.makedirs(os.path.join(tree, 'Big'))
    for i in range(children):
        open(os.path.join(tree, 'Big', 'Document %05d.docx' % i), 'wb').close()
    write_megabyte_files(os.path.join(tree, 'Files'), files)
    server, cert, host = start_loopback_server(ROOT, 'gdrive/gdrive_server.py', tree, work, ['--client-id', 'bench', '--known-token', TOKEN, '--page-size', '1000'])
    return server, tree, cert, host


def peer(cert, host, folder_id, ids, rounds, urls, work):
    config = os.path.join(work, 'curl.conf')
    batches = [ids[i:i + BATCH] for i in range(0, len(ids), BATCH)]
    for n, chunk in enumerate(batches):
        with open(os.path.join(work, 'batch-%d.txt' % n), 'w') as f:
            f.write(batch_body(chunk))
    pages = (len(ids) + 999) // 1000
    common = 'silent\nfail\ncacert = "%s"\nheader = "Authorization: Bearer %s"\n' % (cert, TOKEN)
    blocks = []
    for r in range(rounds):
        for p in range(pages):
            token = '' if p == 0 else '&pageToken=%d' % (p * 1000)
            blocks.append(common + 'url = "https://%s/drive/v2/files/%s/children?q=trashed%%20%%3D%%20false%s"\n'
                          'output = "%s"\n' % (host, folder_id, token, os.path.join(work, 'peer-page-%d-%d.json' % (r, p))))
        for n in range(len(batches)):
            blocks.append(common + 'header = "Content-Type: multipart/mixed; boundary=tsr_gdrive_batch"\n'
                          'url = "https://%s/batch/drive/v2"\ndata-binary = "@%s"\ndump-header = "%s"\noutput = "%s"\n'
                          % (host, os.path.join(work, 'batch-%d.txt' % n), os.path.join(work, 'peer-head-%d-%d' % (r, n)),
                             os.path.join(work, 'peer-batch-%d-%d' % (r, n))))
    for i, url in enumerate(urls):
        blocks.append(common + 'url = "%s"\noutput = "%s"\n' % (url, os.path.join(work, 'peer-%d.bin' % i)))
    with open(config, 'w') as f:
        f.write('next\n'.join(blocks))
    before = children_cpu_seconds()
    subprocess.run(['curl', '-K', config], check=True)
    curl = children_cpu_seconds() - before
    start = time.process_time()
    records = 0
    for r in range(rounds):
        for p in range(pages):
            with open(os.path.join(work, 'peer-page-%d-%d.json' % (r, p)), 'rb') as f:
                json.loads(f.read())
        for n in range(len(batches)):
            with open(os.path.join(work, 'peer-head-%d-%d' % (r, n)), 'rb') as f:
                kind = [line for line in f.read().split(b'\r\n') if line.lower().startswith(b'content-type:')][0]
            with open(os.path.join(work, 'peer-batch-%d-%d' % (r, n)), 'rb') as f:
                message = email.parser.BytesParser().parsebytes(kind + b'\r\n\r\n' + f.read())
            for part in message.get_payload():
                answer = part.get_payload(decode=True) or part.get_payload().encode()
                body = answer.split(b'\r\n\r\n', 1)[1]
                json.loads(body)
                records += 1
    parse = time.process_time() - start
    assert records >= rounds * len(ids)
    return curl, parse


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--children', type=int, default=2000)
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--files', type=int, default=100)
    parser.add_argument('--no-growth', action='store_true')
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_gdrive_bench')
    work = tempfile.mkdtemp(prefix='tsr-gdrive-bench-')
    server = None
    try:
        server, tree, cert, host = start_server(work, args.children, args.files)
        folder_id = ident('Big')
        ids = [ident('Big/' + name) for name in sorted(os.listdir(os.path.join(tree, 'Big')))]
        urls = ['https://%s/download/%s' % (host, ident('Files/file%03d.bin' % i)) for i in range(args.files)]
        with open(os.path.join(work, 'urls.txt'), 'w') as f:
            f.write('\n'.join(urls) + '\n')
        out = os.path.join(work, 'ours')
        os.makedirs(out)
        ours_list = float(subprocess.run([bench, '--list', cert, host, TOKEN, folder_id, str(args.rounds)], check=True,
                                         capture_output=True, text=True).stdout)
        ours_files = float(subprocess.run([bench, '--download', cert, host, TOKEN, os.path.join(work, 'urls.txt'), out],
                                          check=True, capture_output=True, text=True).stdout)
        assert all(os.path.getsize(os.path.join(out, '%d.bin' % i)) == 1 << 20 for i in range(args.files))
        shutil.rmtree(out)
        curl, parse = peer(cert, host, folder_id, ids, args.rounds, urls, work)
        ours = ours_list * args.rounds + ours_files
        theirs = curl + parse
        print('%d children listed %d times and %d files of 1 MB: ours %.1f ms (listing %.2f ms a round, downloads '
              '%.1f ms), curl %.1f ms + json and email %.1f ms; ours / peer %.2f (goal <= 1), load %.1f'
              % (args.children, args.rounds, args.files, ours * 1e3, ours_list * 1e3, ours_files * 1e3, curl * 1e3,
                 parse * 1e3, ours / theirs, os.getloadavg()[0]))
        for name in os.listdir(work):
            if name.startswith('peer-'):
                os.remove(os.path.join(work, name))
        if args.no_growth:
            return
        if not shutil.which('valgrind'):
            print('valgrind is not installed: no instruction counts')
            return
        sys.path.insert(0, os.path.join(ROOT, 'tests/fixtures/cloud/gdrive'))
        sys.path.insert(0, os.path.join(ROOT, 'tests/fixtures/cloud/huddle'))
        import gdrive_server, huddle_server
        huddle_server.ARGS.update(root=tree, api_host=host)
        names = sorted(os.listdir(os.path.join(tree, 'Big')))
        answers = []
        for count in (args.children, 2 * args.children):
            parts = ''.join('--batch_reply\r\nContent-Type: application/http\r\nContent-ID: <response-item-%d>\r\n\r\n'
                            'HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n%s\r\n'
                            % (i, json.dumps(dict(gdrive_server.record('Big/' + names[i % len(names)]), id='id%d' % i)))
                            for i in range(count))
            path = os.path.join(work, 'batch-%d.txt' % count)
            with open(path, 'w') as f:
                f.write(parts + '--batch_reply--\r\n')
            answers.append((path, count))
        counts = [callgrind_instructions([bench, '--map', path, str(count)], 'gdriveBenchMap', work)
                  for path, count in answers]
        print('batch answers of %d and %d records: %d and %d million instructions; twice the children: %.3f '
              '(goal <= 2.2)' % (args.children, 2 * args.children, counts[0] // 1000000, counts[1] // 1000000,
                                 counts[1] / counts[0]))
    finally:
        if server:
            server.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
