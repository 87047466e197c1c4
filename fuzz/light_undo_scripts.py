#!/usr/bin/python3
"""Random edit scripts for the light_undo target, for machines without the clang fuzz build.

    light_undo_scripts.py write FOLDER COUNT SEED   writes COUNT scripts (the same ones for a seed)
    light_undo_scripts.py run REPLAY FOLDER FAILS   replays them through REPLAY (build/debug/fuzz/replay_fuzz);
                                                    each script that fails is moved to FAILS

The steps' choice bytes favour tables, cells, pastes and selections; each step is followed by a few
random argument bytes (fuzz/FuzzEditScript.h reads them as the step needs).
"""
import os
import random
import shutil
import subprocess
import sys

WEIGHTS = {0: 3, 1: 3, 2: 4, 3: 2, 4: 4, 5: 1, 6: 4, 7: 2, 8: 1, 9: 1, 10: 2, 11: 3}


def write(folder, count, seed):
    rng = random.Random(seed)
    os.makedirs(folder, exist_ok=True)
    kinds = list(WEIGHTS)
    for n in range(count):
        data = bytearray()
        for _ in range(rng.randint(2, 24)):
            k = rng.choices(kinds, [WEIGHTS[k] for k in kinds])[0]
            data.append(k + 12 * rng.randint(0, 9) + (0x80 if rng.random() < 0.5 and k + 12 * 9 < 0x80 else 0))
            for _ in range(rng.randint(2, 9)):
                data.append(rng.choice([0, 1, 2, 3, 0xFE, 0xFF, rng.randint(0, 255)]))
        with open(os.path.join(folder, "g%06d" % n), "wb") as f:
            f.write(bytes(data[:512]))


def run(replay, folder, fails):
    os.makedirs(fails, exist_ok=True)
    while os.listdir(folder):
        files = sorted(os.listdir(folder))
        p = subprocess.run([replay, "light_undo", folder], capture_output=True, text=True)
        if p.returncode == 0:
            break
        name = os.path.basename([l for l in p.stdout.splitlines() if l.startswith("replay: ")][-1].split()[1])
        print("failed:", name, flush=True)
        shutil.move(os.path.join(folder, name), os.path.join(fails, name))
        for f in files:
            if f >= name:
                break
            os.remove(os.path.join(folder, f))


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "write":
        write(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif len(sys.argv) == 5 and sys.argv[1] == "run":
        run(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
