#!/usr/bin/python3
"""The floors under the storage adapters' ratios: one loopback HTTPS request, and reading JSON.

usage: bench/cloud_floor_bench.py [--requests N] [--documents D] [--rounds R]

Starts the fake Huddle server (as bench/huddle_bench.py does) over one small document (1 KiB) and
a folder of D documents (2,000 by default). Requests: ours (bench_cloud_floor_bench in
build/release) makes N GETs (500 by default) of the small document one after another through the
platform's HTTP client on one client (its connection kept); the peer is one curl process (libcurl
over the same OpenSSL) making the same N requests with the same header; both as processor time.
JSON: the folder's answer (about 1.5 MB) read into our objects R times (20 by default) against
Python's json.loads of the same bytes R times (time.process_time). Prints both pairs and the
ratios: what a request and a reading cost at the least, whatever the adapter does around them.
Not run by CI.
"""
import argparse, json, os, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import build_release_bench, children_cpu_seconds, start_loopback_server  # noqa: E402
from huddle_bench import TOKEN, ident  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--requests', type=int, default=500)
    parser.add_argument('--documents', type=int, default=2000)
    parser.add_argument('--rounds', type=int, default=20)
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_cloud_floor_bench')
    work = tempfile.mkdtemp(prefix='tsr-cloud-floor-bench-')
    server = None
    try:
        tree = os.path.join(work, 'tree')
        os.makedirs(os.path.join(tree, 'Big'))
        for i in range(args.documents):
            open(os.path.join(tree, 'Big', 'Document %05d.docx' % i), 'wb').close()
        os.makedirs(os.path.join(tree, 'Small'))
        with open(os.path.join(tree, 'Small', 'small.bin'), 'wb') as f:
            f.write(os.urandom(1024))
        server, cert, host = start_loopback_server(ROOT, 'huddle/huddle_server.py', tree, work,
                                                   ['--client-id', 'bench', '--known-token', TOKEN])
        small = 'https://%s/documents/%s/content' % (host, ident('d', 'Small/small.bin'))
        auth = 'OAuth2 ' + TOKEN
        ours_requests = float(subprocess.run([bench, '--get', cert, small, str(args.requests), auth], check=True,
                                             capture_output=True, text=True).stdout)
        config = os.path.join(work, 'curl.conf')
        with open(config, 'w') as f:
            f.write('silent\nfail\ncacert = "%s"\nheader = "Authorization: %s"\n' % (cert, auth))
            for _ in range(args.requests):
                f.write('url = "%s"\noutput = "/dev/null"\n' % small)
        before = children_cpu_seconds()
        subprocess.run(['curl', '-K', config], check=True)
        curl_requests = children_cpu_seconds() - before

        answer = os.path.join(work, 'big.json')
        subprocess.run(['curl', '-s', '--fail', '--cacert', cert, '-H', 'Authorization: ' + auth, '-o', answer,
                        'https://%s/folders/%s' % (host, ident('f', 'Big'))], check=True)
        ours_parse = float(subprocess.run([bench, '--parse', answer, str(args.rounds)], check=True,
                                          capture_output=True, text=True).stdout)
        with open(answer, 'rb') as f:
            text = f.read()
        start = time.process_time()
        for _ in range(args.rounds):
            json.loads(text)
        python_parse = (time.process_time() - start) / args.rounds
        print('%d loopback HTTPS requests of 1 KiB: ours %.1f ms (%.0f us a request), curl %.1f ms (%.0f us); '
              'ours / curl %.2f' % (args.requests, ours_requests * 1e3, ours_requests / args.requests * 1e6,
                                    curl_requests * 1e3, curl_requests / args.requests * 1e6,
                                    ours_requests / curl_requests))
        print('JSON of %d documents (%d bytes) read: ours %.2f ms, Python json %.2f ms; ours / Python %.2f; load %.1f'
              % (args.documents, len(text), ours_parse * 1e3, python_parse * 1e3, ours_parse / python_parse,
                 os.getloadavg()[0]))
    finally:
        if server:
            server.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
