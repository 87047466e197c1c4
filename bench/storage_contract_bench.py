#!/usr/bin/python3
"""Times listing a served folder of 10,000 files through the storage-service contract and
enumerating it sorted, against curl and lxml doing the same, in processor time of the process
trees; then counts how the listing's instructions grow with twice the files.

usage: bench/storage_contract_bench.py [--files N] [--rounds R] [--no-growth]

Starts lighttpd (mod_webdav) on a free loopback port over a temporary folder of N files (10,000 by
default, names with spaces and letters beyond ASCII) and builds tessary in build/release. Our side
is `tessary webdav ls` of the folder: a WebDAV account lists its top folder with
loadFilesInBackground, the entries come sorted from enumerateFiles and are printed. The peer is
`curl -X PROPFIND` with "Depth: 1" piped into Python, which parses the answer with lxml into name,
size and folder flag, sorts the entries folders first and prints their names: one shell pipeline.
Each side's processor time is the user and system time of its whole process tree (wait4 on the
process that started it), and R rounds (15 by default) alternate the sides so that a change in the
machine's load falls on both. Prints the medians, the ratio peer / ours (goal at least 3) and the
load average.

The floor: what no change to the contract can take off, the WebDAV client's own listing of the
folder (request, framing, multi-status reading and its sort; bench_webdav_client_bench's
ListFolder, processor time of the warm listing) plus the program's start-up (`tessary --version`,
processor time of the process), measured in the same rounds; printed with peer / floor.

Growth: callgrind counts the instructions of the listing itself (the client's GetWebDAVItems,
DistributeItemsIntoFolder and enumerateFiles, with what they call) in `tessary webdav ls` of N and
of 2N files; goal: 2N at most 2.2 times N. The whole program's count is printed beside it.
Not run by CI.
"""
import argparse, json, os, shutil, socket, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import build_release_bench, callgrind_total  # noqa: E402
from webdav_client_bench import build_release_tessary, free_port, measured  # noqa: E402

PEER_SCRIPT = r'''
import sys, urllib.parse
from lxml import etree
root = etree.fromstring(sys.stdin.buffer.read())
items = []
for response in root.iter('{DAV:}response'):
    href = urllib.parse.unquote(response.findtext('{DAV:}href'))
    prop = response.find('{DAV:}propstat/{DAV:}prop')
    folder = prop.find('{DAV:}resourcetype/{DAV:}collection') is not None
    items.append((not folder, href.rstrip('/').rsplit('/', 1)[-1], int(prop.findtext('{DAV:}getcontentlength') or 0)))
items.sort()
sys.stdout.write(''.join(name + '\n' for _, name, _ in items))
'''


def tree_seconds(command):
    """User and system seconds of command and every process it waited for."""
    return measured(command)[0]


class ServedFolders:
    """lighttpd over one folder of N files and one of 2N, until closed."""

    def __init__(self, files):
        self.work = tempfile.mkdtemp(prefix='tsr-contract-bench-')
        served = os.path.join(self.work, 'served')
        for name, count in (('big folder', files), ('twice', 2 * files)):
            folder = os.path.join(served, name)
            os.makedirs(folder)
            for i in range(count):
                with open(os.path.join(folder, 'Dokument %05d é.txt' % i), 'w') as f:
                    f.write('x' * (i % 100))
        self.port = free_port()
        config = os.path.join(self.work, 'lighttpd.conf')
        with open(config, 'w') as f:
            f.write('server.document-root = "%s"\nserver.port = %d\nserver.bind = "127.0.0.1"\n'
                    'server.modules = ("mod_webdav")\nwebdav.activate = "enable"\nserver.errorlog = "%s/error.log"\n'
                    % (served, self.port, self.work))
        self.server = subprocess.Popen(['timeout', '--foreground', '-k', '5', '3600', 'lighttpd', '-D', '-f', config])
        for _ in range(100):
            with socket.socket() as s:
                if s.connect_ex(('127.0.0.1', self.port)) == 0:
                    break
            time.sleep(0.1)

    def url(self, path):
        return 'http://127.0.0.1:%d/%s/' % (self.port, path)

    def close(self):
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.work)


def listing_instructions(tessary, url, work):
    """Instructions of the listing alone, and of the whole program, in one `tessary webdav ls`."""
    out = os.path.join(work, 'callgrind.listing')
    toggles = ['--toggle-collect=*%s*' % f for f in
               ('WebDAVClientHelper::GetWebDAVItems', 'WebDAVService::DistributeItemsIntoFolder',
                'WebDAVService::enumerateFiles')]
    subprocess.run(['valgrind', '--tool=callgrind', '--collect-atstart=no'] + toggles +
                   ['--callgrind-out-file=' + out, tessary, 'webdav', 'ls', url], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    whole = os.path.join(work, 'callgrind.whole')
    subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + whole, tessary, 'webdav', 'ls', url],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return callgrind_total(out), callgrind_total(whole)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--files', type=int, default=10000)
    parser.add_argument('--rounds', type=int, default=15)
    parser.add_argument('--no-growth', action='store_true')
    args = parser.parse_args()
    tessary = build_release_tessary()
    folders = ServedFolders(args.files)
    try:
        url = folders.url('big%20folder')
        ours_command = [tessary, 'webdav', 'ls', url]
        peer_command = ['sh', '-c', "curl -s -f -X PROPFIND -H 'Depth: 1' '%s' | /usr/bin/python3 -c \"$0\"" % url,
                        PEER_SCRIPT]
        # One unmeasured run of each: the files are in the page cache, lighttpd has stat'ed them.
        tree_seconds(ours_command)
        tree_seconds(peer_command)
        client = build_release_bench(ROOT, 'bench_webdav_client_bench')
        client_env = dict(os.environ, TSR_WEBDAV_BENCH_PORT=str(folders.port), TSR_WEBDAV_BENCH_PATH='/big%20folder/')
        report = os.path.join(folders.work, 'report.json')
        ours, theirs, listings, starts = [], [], [], []
        for _ in range(args.rounds):
            ours.append(tree_seconds(ours_command))
            theirs.append(tree_seconds(peer_command))
            subprocess.run([client, '--benchmark_filter=ListFolder', '--benchmark_min_time=0.001',
                            '--benchmark_min_warmup_time=0.001', '--benchmark_out=' + report,
                            '--benchmark_out_format=json'], check=True, env=client_env, stdout=subprocess.DEVNULL)
            with open(report) as f:
                listings.append(json.load(f)['benchmarks'][0]['cpu_time'] / 1000.0)
            starts.append(tree_seconds([tessary, '--version']))
        ratios = sorted(t / o for o, t in zip(ours, theirs))
        print('listing of %d files through the contract: ours %.1f ms, curl + lxml %.1f ms processor time; '
              'ratio peer / ours %.2f (goal at least 3); round ratios %.2f-%.2f'
              % (args.files, statistics.median(ours) * 1000, statistics.median(theirs) * 1000,
                 statistics.median(theirs) / statistics.median(ours), ratios[0], ratios[-1]))
        floor = statistics.median(listings) + statistics.median(starts)
        print('floor: the client\'s listing alone %.1f ms + start-up %.1f ms = %.1f ms; peer / floor %.2f'
              % (statistics.median(listings) * 1000, statistics.median(starts) * 1000, floor * 1000,
                 statistics.median(theirs) / floor))
        print('load average: %.2f %.2f %.2f' % os.getloadavg())
        if args.no_growth:
            return
        if not shutil.which('valgrind'):
            print('valgrind is not installed: no instruction counts')
            return
        single = listing_instructions(tessary, url, folders.work)
        double = listing_instructions(tessary, folders.url('twice'), folders.work)
        print('instructions of the listing: %d and %d million for %d and %d files, ratio %.3f (goal at most 2.2); '
              'whole program %d and %d million, ratio %.3f'
              % (single[0] // 1000000, double[0] // 1000000, args.files, 2 * args.files, double[0] / single[0],
                 single[1] // 1000000, double[1] // 1000000, double[1] / single[1]))
    finally:
        folders.close()


if __name__ == '__main__':
    main()
