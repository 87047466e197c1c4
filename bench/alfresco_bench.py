#!/usr/bin/python3
"""The Alfresco client against curl and Python's json, and its listing as the library grows.

usage: bench/alfresco_bench.py [--documents N] [--rounds R] [--files F] [--no-growth]

Starts the fake Alfresco server (tests/fixtures/cloud/alfresco/alfresco_server.py, HTTPS on
loopback with a certificate made here, pages of 50) over a site of N documents (2,000 by default)
and one of F files of 1 MB (100 by default). Ours (bench_alfresco_bench in build/release): R
listings (5 by default) of the big site's library, each read page by page and made into items by
the service, and the F downloads one after another as the service downloads; the program
reports its processor time (all its threads). The peer: one curl process making the same
requests with the same headers (R times the library's node and its N / 50 pages, then the F
downloads), its processor time taken from the children's usage, plus Python's json parsing the
pages (time.process_time). Prints both and ours / peer (goal at most 1).

Growth: the pages of a library of N documents and of one of 2N, saved from the server, each made
into items once by the program under callgrind, counting inside alfrescoBenchMap; goal: twice the
documents at most 2.2 times the instructions. Not run by CI.
"""
import argparse, hashlib, json, os, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import (build_release_bench, callgrind_instructions, children_cpu_seconds,  # noqa: E402
                        start_loopback_server, write_megabyte_files)

TOKEN = 'bench-token'
BASE = '/alfresco/api/-default-/public/alfresco/versions/1'
PAGE = 50


def ident(relative):
    return 'n' + hashlib.sha1(relative.encode()).hexdigest()[:12]


def start_server(work, documents, files):
    tree = os.path.join(work, 'tree')
    for name, count in (('big', documents), ('big2', 2 * documents)):
        os.makedirs(os.path.join(tree, name))
        for i in range(count):
            open(os.path.join(tree, name, 'Document %05d.docx' % i), 'wb').close()
    write_megabyte_files(os.path.join(tree, 'files'), files)
    return start_loopback_server(ROOT, 'alfresco/alfresco_server.py', tree, work,
                                 ['--client-id', 'bench', '--known-token', TOKEN])


def page_urls(host, site, documents):
    urls = ['https://%s%s/sites/%s/containers/documentLibrary' % (host, BASE, site)]
    for skip in range(0, max(documents, 1), PAGE):
        urls.append('https://%s%s/nodes/%s/children?maxItems=-1&skipCount=%d&include=properties'
                    % (host, BASE, ident(site), skip))
    return urls


def peer(cert, host, documents, rounds, downloads, work):
    config = os.path.join(work, 'curl.conf')
    pages = []
    with open(config, 'w') as f:
        f.write('silent\nfail\ncacert = "%s"\nheader = "Accept: application/json"\n'
                'header = "Authorization: Bearer %s"\n' % (cert, TOKEN))
        for r in range(rounds):
            for i, url in enumerate(page_urls(host, 'big', documents)):
                path = os.path.join(work, 'peer-list-%d-%d.json' % (r, i))
                pages.append(path)
                f.write('url = "%s"\noutput = "%s"\n' % (url, path))
        for i, url in enumerate(downloads):
            f.write('url = "%s"\noutput = "%s"\n' % (url, os.path.join(work, 'peer-%d.bin' % i)))
    before = children_cpu_seconds()
    subprocess.run(['curl', '-K', config], check=True)
    curl = children_cpu_seconds() - before
    start = time.process_time()
    seen = 0
    for path in pages:
        with open(path, 'rb') as f:
            answer = json.loads(f.read())
        seen += len(answer.get('list', {}).get('entries', []))
    parse = time.process_time() - start
    assert seen == rounds * documents, seen
    return curl, parse


def save_pages(cert, host, site, documents, folder):
    os.makedirs(folder)
    for i, url in enumerate(page_urls(host, site, documents)[1:]):
        subprocess.run(['curl', '-s', '--fail', '--cacert', cert, '-H', 'Authorization: Bearer ' + TOKEN, '-o',
                        os.path.join(folder, '%d.json' % i), url], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--documents', type=int, default=2000)
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--files', type=int, default=100)
    parser.add_argument('--no-growth', action='store_true')
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_alfresco_bench')
    work = tempfile.mkdtemp(prefix='tsr-alfresco-bench-')
    server = None
    try:
        server, cert, host = start_server(work, args.documents, args.files)
        downloads = ['https://%s%s/nodes/%s/content' % (host, BASE, ident('files/file%03d.bin' % i))
                     for i in range(args.files)]
        ours_list = float(subprocess.run([bench, '--list', cert, host, TOKEN, 'big', str(args.rounds)], check=True,
                                         capture_output=True, text=True).stdout)
        ours_files = float(subprocess.run([bench, '--download', cert, host, TOKEN, 'files'], check=True,
                                          capture_output=True, text=True).stdout)
        curl, parse = peer(cert, host, args.documents, args.rounds, downloads, work)
        ours = ours_list * args.rounds + ours_files
        theirs = curl + parse
        print('%d documents listed %d times in pages of %d and %d files of 1 MB: ours %.1f ms (listing %.2f ms a '
              'round, downloads %.1f ms), curl %.1f ms + json %.1f ms; ours / peer %.2f (goal <= 1), load %.1f'
              % (args.documents, args.rounds, PAGE, args.files, ours * 1e3, ours_list * 1e3, ours_files * 1e3,
                 curl * 1e3, parse * 1e3, ours / theirs, os.getloadavg()[0]))
        for name in os.listdir(work):
            if name.startswith('peer-'):
                os.remove(os.path.join(work, name))
        if args.no_growth:
            return
        if not shutil.which('valgrind'):
            print('valgrind is not installed: no instruction counts')
            return
        folders = []
        for site, count in (('big', args.documents), ('big2', 2 * args.documents)):
            folder = os.path.join(work, 'pages-' + site)
            save_pages(cert, host, site, count, folder)
            folders.append(folder)
        counts = [callgrind_instructions([bench, '--map', folder], 'alfrescoBenchMap', work) for folder in folders]
        print('libraries of %d and %d documents: %d and %d million instructions; twice the documents: %.3f '
              '(goal <= 2.2)' % (args.documents, 2 * args.documents, counts[0] // 1000000, counts[1] // 1000000,
                                 counts[1] / counts[0]))
    finally:
        if server:
            server.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
