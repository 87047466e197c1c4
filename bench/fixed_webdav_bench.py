#!/usr/bin/python3
"""A fixed-server WebDAV service's downloads and uploads over TLS against curl, in processor time.

usage: bench/fixed_webdav_bench.py [--files N] [--rounds R]

Makes a certificate authority and, signed by it, a certificate for the Soonr kind's real host
name, and starts lighttpd (mod_webdav, mod_auth with Digest, mod_openssl) on a free loopback port
over a folder holding the kind's top folder with N files of 1 MB (200 by default). Ours
(bench_fixed_webdav_bench in build/release): a Soonr account whose host name the network's test
host map sends to that port, the certificate checked for that name against the authority; after
the listing that signs it in, it downloads the N files and uploads N files of 1 MB, one operation
after another as the service runs them, and reports the processor time of those transfers. The
peer: one curl process making the same requests (Digest, the same authority, --connect-to for the
same name), its processor time taken from the children's usage; and, as the floor of a client
that opens a connection per operation (ours does: each WebDAV operation is one connection), the
same curl run with "Connection: close", a new connection and TLS handshake for every request. R
rounds (3 by default) alternate the sides, so that a change in the machine's load falls on all.
Prints the medians, ours / curl (goal at most 1), ours / the floor and the load average. Not run
by CI.

The token store's 10,000 reads and writes are timed by bench/token_store_bench.py.
"""
import argparse, glob, hashlib, os, shutil, socket, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import (build_release_bench, children_cpu_seconds, free_port, start_lighttpd_webdav,  # noqa: E402
                        write_megabyte_files)

HOST, USER, PASSWORD, REALM = 'webdav.soonr.com', 'anna', 's3cret', 'dav'


def make_certificates(work):
    """The authority's certificate, and the server's certificate and key for HOST."""
    ca, ca_key = os.path.join(work, 'authority.pem'), os.path.join(work, 'authority.key')
    cert, key, csr = (os.path.join(work, name) for name in ('server.pem', 'server.key', 'server.csr'))
    ext = os.path.join(work, 'server.ext')
    ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes']
    subprocess.run(['openssl', 'req', '-x509'] + ec + ['-days', '1', '-subj', '/CN=bench authority', '-addext',
                    'basicConstraints=critical,CA:TRUE', '-keyout', ca_key, '-out', ca], check=True, capture_output=True)
    subprocess.run(['openssl', 'req', '-new'] + ec + ['-subj', '/CN=' + HOST, '-keyout', key, '-out', csr], check=True,
                   capture_output=True)
    with open(ext, 'w') as f:
        f.write('subjectAltName=DNS:%s\nbasicConstraints=CA:FALSE\n' % HOST)
    subprocess.run(['openssl', 'x509', '-req', '-in', csr, '-CA', ca, '-CAkey', ca_key, '-days', '1', '-extfile', ext,
                    '-out', cert], check=True, capture_output=True)
    return ca, cert, key


def start_lighttpd(work, served, cert, key, port):
    """lighttpd over TLS with Digest sign-in, answering once its port is open."""
    users = os.path.join(work, 'users')
    with open(users, 'w') as f:
        f.write('%s:%s:%s\n' % (USER, REALM, hashlib.md5(('%s:%s:%s' % (USER, REALM, PASSWORD)).encode()).hexdigest()))
    server = start_lighttpd_webdav(
        work, served, port,
        'server.modules += ("mod_auth", "mod_authn_file", "mod_openssl")\nauth.backend = "htdigest"\n'
        'auth.backend.htdigest.userfile = "%s"\n'
        'auth.require = ("/" => ("method" => "digest", "realm" => "%s", "require" => "valid-user"))\n'
        'ssl.engine = "enable"\nssl.pemfile = "%s"\nssl.privkey = "%s"\n' % (users, REALM, cert, key))
    for _ in range(100):
        try:
            with socket.create_connection(('127.0.0.1', port), timeout=0.1):
                return server
        except OSError:
            time.sleep(0.05)
    server.terminate()
    sys.exit('lighttpd did not start: see %s/lighttpd.log' % work)


def ours(bench, ca, port, uploads):
    run = subprocess.run([bench, ca, str(port), USER, PASSWORD, uploads], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit('bench_fixed_webdav_bench failed:\n' + run.stderr)
    return float(run.stdout)


def peer(work, ca, port, files, uploads, connection_each=False):
    """curl's processor time for the requests; with connection_each, every request on a connection
    of its own, as our client is built to make them."""
    config = os.path.join(work, 'curl.conf')
    base = 'https://%s/cloud-drive/' % HOST
    # Options hold until "next"; an upload file pairs with the URLs in order, so the uploads are a
    # group of their own with the same options again.
    options = ('silent\nshow-error\nfail\nhttp1.1\ndigest\nuser = "%s:%s"\ncacert = "%s"\n'
               'connect-to = "%s:443:127.0.0.1:%d"\n' % (USER, PASSWORD, ca, HOST, port))
    if connection_each:
        options += 'header = "Connection: close"\n'

    with open(config, 'w') as f:
        f.write(options)
        for name in files:
            f.write('url = "%s%s"\noutput = "%s"\n' % (base, name, os.path.join(work, 'peer.bin')))
        f.write('next\n' + options)
        for path in uploads:
            f.write('upload-file = "%s"\nurl = "%scurl-%s"\n' % (path, base, os.path.basename(path)))
    before = children_cpu_seconds()
    subprocess.run(['curl', '-K', config], check=True)
    return children_cpu_seconds() - before


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--files', type=int, default=200)
    parser.add_argument('--rounds', type=int, default=3)
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_fixed_webdav_bench')
    work = tempfile.mkdtemp(prefix='tsr-fixed-webdav-bench-')
    try:
        top = os.path.join(work, 'served', 'cloud-drive')
        write_megabyte_files(top, args.files)
        write_megabyte_files(os.path.join(work, 'uploads'), args.files)
        uploads = sorted(glob.glob(os.path.join(work, 'uploads', '*.bin')))
        files = sorted(os.listdir(top))
        ca, cert, key = make_certificates(work)
        port = free_port()
        server = start_lighttpd(work, os.path.join(work, 'served'), cert, key, port)
        try:
            our_times, peer_times, floor_times = [], [], []
            for _ in range(args.rounds):
                our_times.append(ours(bench, ca, port, os.path.join(work, 'uploads')))
                for times, each in ((peer_times, False), (floor_times, True)):
                    times.append(peer(work, ca, port, files, uploads, each))
                    uploaded = [p for p in os.listdir(top) if p.startswith(('up-', 'curl-'))]
                    if len(uploaded) != 2 * args.files:
                        sys.exit('expected %d uploaded files, found %d' % (2 * args.files, len(uploaded)))
                    for name in uploaded:
                        if name.startswith('curl-'):
                            os.remove(os.path.join(top, name))
                for name in os.listdir(top):
                    if name.startswith('up-'):
                        os.remove(os.path.join(top, name))
        finally:
            server.terminate()
            server.wait()
        mine, theirs = statistics.median(our_times), statistics.median(peer_times)
        floor = statistics.median(floor_times)
        print('%d downloads and %d uploads of 1 MB over TLS: ours %.3f s, curl %.3f s processor time (medians of %d)'
              % (args.files, args.files, mine, theirs, args.rounds))
        print('ratio ours / curl: %.2f (goal at most 1); rounds ours %s, curl %s'
              % (mine / theirs, ' '.join('%.3f' % t for t in our_times), ' '.join('%.3f' % t for t in peer_times)))
        print('curl with a connection and a TLS handshake per request, as our client makes them: %.3f s; '
              'ours / that %.2f' % (floor, mine / floor))
        print('load average: %.2f %.2f %.2f' % os.getloadavg())
    finally:
        shutil.rmtree(work)


if __name__ == '__main__':
    main()
