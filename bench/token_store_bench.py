#!/usr/bin/python3
"""The OAuth token store's reads and writes against Python writing the same kind of file.

usage: bench/token_store_bench.py [--rounds N]

Ours (bench_account_list_bench --token-store): N rounds (10,000 by default) of one sign-in's tokens
saved to the key file (CloudKeychainManager::saveAuthentication: the key file read, opened,
sealed with AES-256-CBC and an HMAC, written to a temporary file and renamed over the old one) and
read back (readAuthentication: read and opened again, the text parsed); the program prints its
processor time per round. The peer, in this process: the same tokens written as JSON to a
temporary file, replaced over the old one with os.replace, and read back with json.load, N rounds
timed with time.process_time. Prints both and ours / peer (goal at most 3). Not run by CI.
"""
import argparse, json, os, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchtools import build_release_bench  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--rounds', type=int, default=10000)
    args = parser.parse_args()
    bench = build_release_bench(ROOT, 'bench_account_list_bench')
    work = tempfile.mkdtemp(prefix='tsr-token-bench-')
    try:
        env = dict(os.environ, TESSARY_HOME=os.path.join(work, 'home'))
        ours = float(subprocess.run([bench, '--token-store', os.path.join(work, 'keys'), str(args.rounds)],
                                    check=True, env=env, capture_output=True, text=True).stdout)
        path = os.path.join(work, 'tokens.json')
        start = time.process_time()
        for i in range(args.rounds):
            tokens = {'tessary.bench': {'access_token': 'access-token-%d' % i + 'a' * 40,
                                        'refresh_token': 'refresh-token-%d' % i + 'r' * 40,
                                        'token_type': 'Bearer', 'expires_in': 3600}}
            with open(path + '.tmp', 'w') as f:
                json.dump(tokens, f)
            os.replace(path + '.tmp', path)
            with open(path) as f:
                if not json.load(f):
                    sys.exit('nothing read')
        peer = (time.process_time() - start) / args.rounds
        print('%d rounds of a save and a read: ours %.1f us, Python json + os.replace %.1f us a round; '
              'ours / Python %.2f (goal <= 3), load %.1f' % (args.rounds, ours * 1e6, peer * 1e6, ours / peer,
                                                              os.getloadavg()[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
