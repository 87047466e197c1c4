#!/usr/bin/python3
"""The account list against plistlib, and the old account list's reading as it grows.

usage: bench/account_list_bench.py [--accounts N] [--rounds R] [--no-growth]

Builds bench_account_list_bench in build/release and makes, with it, a settings file of N accounts
(1,000 by default, the twelve kinds in turn, each with a password and a token in the key file).
Ours: R rounds (20 by default) of the list read from the file (every record decoded, the secrets
found in the key file), one account edited and the list saved (every record encoded, the file
written and synchronised, the key file written once); the program prints its processor time per
round. The peer, in this process: plistlib loading the same settings file, loading every account
record it holds (each is a property list kept as data), changing one, dumping every record and the
file again, R rounds timed with time.process_time. Prints both and ours / peer (goal at most 3).

Growth: an old account list ("app_services", version 3) of about 1 MB and one of twice the
records, each read once by the program under callgrind, counting inside
RedundantCloudService::CloudServicesFromBlob; goal: twice the records at most 2.1 times the
instructions. Not run by CI.
"""
import argparse, os, plistlib, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import build_release_bench, callgrind_instructions  # noqa: E402


def peer_round(path):
    with open(path, 'rb') as f:
        settings = plistlib.load(f)
    records = {name: plistlib.loads(data) for name, data in settings['CloudServices'].items()}
    middle = sorted(records)[len(records) // 2]
    records[middle]['desc'] = 'Edited'
    settings['CloudServices'] = {name: plistlib.dumps(record) for name, record in records.items()}
    with open(path + '.peer', 'wb') as f:
        plistlib.dump(settings, f)
        f.flush()
        os.fsync(f.fileno())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--accounts', type=int, default=1000)
    parser.add_argument('--rounds', type=int, default=20)
    parser.add_argument('--no-growth', action='store_true')
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_account_list_bench')
    work = tempfile.mkdtemp(prefix='tsr-account-bench-')
    try:
        env = dict(os.environ, TESSARY_HOME=os.path.join(work, 'home'))
        os.makedirs(env['TESSARY_HOME'])
        settings = os.path.join(work, 'settings.plist')
        subprocess.run([bench, '--write-settings', settings, str(args.accounts)], check=True, env=env)
        ours = float(subprocess.run([bench, '--cycle', settings, str(args.rounds)], check=True, env=env,
                                    capture_output=True, text=True).stdout)
        peer_round(settings)
        start = time.process_time()
        for _ in range(args.rounds):
            peer_round(settings)
        peer = (time.process_time() - start) / args.rounds
        load = os.getloadavg()[0]
        print('%d accounts, read + edit one + save: ours %.2f ms, plistlib %.2f ms a round; '
              'ours / plistlib %.2f (goal <= 3), load %.1f' % (args.accounts, ours * 1e3, peer * 1e3, ours / peer, load))
        if args.no_growth:
            return
        if not shutil.which('valgrind'):
            print('valgrind is not installed: no instruction counts')
            return
        blobs = []
        records = 6000
        for count in (records, 2 * records):
            blob = os.path.join(work, 'blob-%d.bin' % count)
            subprocess.run([bench, '--write-blob', blob, str(count)], check=True, env=env)
            blobs.append(blob)
        counts = [callgrind_instructions([bench, '--read-blob', blob], 'CloudServicesFromBlob', work) for blob in blobs]
        print('old account list of %.2f MB and %.2f MB: %d and %d million instructions; twice the records: %.3f '
              '(goal <= 2.1)' % (os.path.getsize(blobs[0]) / 1e6, os.path.getsize(blobs[1]) / 1e6,
                                 counts[0] // 1000000, counts[1] // 1000000, counts[1] / counts[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
