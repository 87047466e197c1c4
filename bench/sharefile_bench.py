#!/usr/bin/python3
"""The ShareFile service against curl and Python's json, and its listing as the folder grows.

usage: bench/sharefile_bench.py [--entries N] [--rounds R] [--files F] [--no-growth]

Starts the fake ShareFile server (tests/fixtures/cloud/sharefile/sharefile_server.py, HTTPS on
loopback with a certificate made here for localhost and acme.localhost) over a folder of N empty
files (5,000 by default) and one of F files of 1 MB (100 by default). Ours (bench_sharefile_bench
in build/release): after signing in, R listings (10 by default) of the big folder, each answer
parsed and mapped into items, and the F files loaded one after another as the service loads them
(the download link asked for, then the bytes written to a partial file renamed into place); the
program reports its processor time. The peer: one curl process making the same requests (R
listings into files, then for each file the link request and the download), its processor time
taken from the children's usage, plus Python's json parsing the R answers (time.process_time).
Prints both and ours / peer (goal at most 1).

Growth: listing answers of N and 2N entries, saved from the server, each parsed and mapped once by
the program under callgrind, counting inside shareFileBenchMap; goal: twice the entries at most
2.2 times the instructions. Not run by CI.
"""
import argparse, hashlib, json, os, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import build_release_bench, callgrind_instructions, children_cpu_seconds, write_megabyte_files  # noqa: E402

USER, PASSWORD, AUTH_ID = 'bench@example.com', 'bench-pass', 'auth-7a1c'


def ident(relative):
    return 'i' + hashlib.sha1(relative.encode()).hexdigest()[:12]


def start_server(work, entries, files):
    tree = os.path.join(work, 'tree')
    for name, count in (('Big', entries), ('Big2', 2 * entries)):
        os.makedirs(os.path.join(tree, name))
        for i in range(count):
            open(os.path.join(tree, name, 'Document %05d.docx' % i), 'wb').close()
    write_megabyte_files(os.path.join(tree, 'Files'), files)
    cert, key = os.path.join(work, 'cert.pem'), os.path.join(work, 'key.pem')
    subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=localhost',
                    '-addext', 'subjectAltName=DNS:localhost,DNS:acme.localhost', '-keyout', key, '-out', cert],
                   check=True, capture_output=True)
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, 'tests/fixtures/cloud/sharefile/sharefile_server.py'),
                               '--lifetime', '900', '--root', tree, '--log', os.devnull, '--cert', cert, '--key', key,
                               '--user', USER, '--password', PASSWORD], stdout=subprocess.PIPE, text=True)
    port = int(server.stdout.readline().split()[0])
    return server, cert, 'localhost:%d' % port


def run_ours(command, env):
    """The program's one printed number; its complaint and exit when it fails."""
    run = subprocess.run(command, env=env, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit('%s failed:\n%s' % (command[1], run.stderr))
    return float(run.stdout)


def rest(domain, page, op, identifier):
    return 'https://acme.%s/rest/%s?fmt=json&authid=%s&op=%s&id=%s' % (domain, page, AUTH_ID, op, identifier)


def peer(cert, domain, rounds, files, work):
    config = os.path.join(work, 'curl.conf')
    with open(config, 'w') as f:
        f.write('silent\nfail\ncacert = "%s"\n' % cert)
        for i in range(rounds):
            f.write('url = "%s"\noutput = "%s"\n' % (rest(domain, 'folder.aspx', 'list', ident('Big')),
                                                      os.path.join(work, 'peer-list-%d.json' % i)))
        for i in range(files):
            item = ident('Files/file%03d.bin' % i)
            f.write('url = "%s"\noutput = "%s"\n' % (rest(domain, 'file.aspx', 'download', item),
                                                      os.path.join(work, 'peer-link-%d.json' % i)))
            f.write('url = "https://acme.%s/dl/%s"\noutput = "%s"\n' % (domain, item, os.path.join(work, 'peer-%d.bin' % i)))
    before = children_cpu_seconds()
    subprocess.run(['curl', '-K', config], check=True)
    curl = children_cpu_seconds() - before
    start = time.process_time()
    for i in range(rounds):
        with open(os.path.join(work, 'peer-list-%d.json' % i), 'rb') as f:
            answer = json.loads(f.read())
        assert len(answer['value']) > 0
    parse = time.process_time() - start
    return curl, parse


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--entries', type=int, default=5000)
    parser.add_argument('--rounds', type=int, default=10)
    parser.add_argument('--files', type=int, default=100)
    parser.add_argument('--no-growth', action='store_true')
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_sharefile_bench')
    work = tempfile.mkdtemp(prefix='tsr-sharefile-bench-')
    server = None
    try:
        server, cert, domain = start_server(work, args.entries, args.files)
        env = dict(os.environ, TESSARY_HOME=os.path.join(work, 'home'))
        os.makedirs(env['TESSARY_HOME'])
        sign_in = [cert, domain, USER, PASSWORD]
        ours_list = run_ours([bench, '--list'] + sign_in + ['Big', str(args.rounds)], env)
        ours_files = run_ours([bench, '--download'] + sign_in + ['Files'], env)
        curl, parse = peer(cert, domain, args.rounds, args.files, work)
        assert all(os.path.getsize(os.path.join(work, 'peer-%d.bin' % i)) == 1 << 20 for i in range(args.files))
        ours = ours_list * args.rounds + ours_files
        theirs = curl + parse
        print('%d entries listed %d times and %d files of 1 MB: ours %.1f ms (listing %.2f ms a round, downloads '
              '%.1f ms), curl %.1f ms + json %.1f ms; ours / peer %.2f (goal <= 1), load %.1f'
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
        answers = []
        for name in ('Big', 'Big2'):
            path = os.path.join(work, name + '.json')
            subprocess.run(['curl', '-s', '--fail', '--cacert', cert, '-o', path,
                            rest(domain, 'folder.aspx', 'list', ident(name))], check=True)
            answers.append(path)
        counts = [callgrind_instructions([bench, '--map', path], 'shareFileBenchMap', work) for path in answers]
        print('listing answers of %d and %d entries: %d and %d million instructions; twice the entries: %.3f '
              '(goal <= 2.2)' % (args.entries, 2 * args.entries, counts[0] // 1000000, counts[1] // 1000000,
                                 counts[1] / counts[0]))
    finally:
        if server:
            server.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
