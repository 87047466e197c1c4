#!/usr/bin/python3
"""Random edit scripts for the docx_edit target, for machines without the clang fuzz build.

    docx_edit_scripts.py run REPLAY SEED [--jobs N] [--keep FOLDER] [--count PACKAGE=N ...]
        writes the seed's scripts behind each package (the same scripts for a seed), replays each
        through REPLAY (build/debug/fuzz/replay_fuzz) with every edit checked as it is made, and
        lists the scripts that fail with the edit that broke them; with --keep, failing inputs
        are copied into FOLDER
    docx_edit_scripts.py cut REPLAY INPUT OUTPUT
        drops edits of a failing input while it still fails with the same first problem, and
        writes what is left to OUTPUT

Unlike the target's random seeds (make_edit_seeds.py --random), each script is made edit by edit
with the bytes its family reads, so every byte means what it was drawn for; the families are
weighted towards typing, deleting and the review marks, where the links between model and
package paragraphs move most.
"""
import concurrent.futures
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
PACKAGES = {
    "lo_package": ("docx/lo_package.docx", 300),
    "lo_content": ("docx/lo_content.docx", 100),
    "lo_link": ("docx/lo_link.docx", 100),
    "pd_package": ("docx/pd_package.docx", 100),
    "pd_story": ("docx/pd_story.docx", 100),
    "pd_main_text": ("doc/pd_main_text.docx", 100),
}
FAMILIES = 7
# family: (weight, edits in it, weights of those edits)
WEIGHTS = {
    0: (36, [5, 2, 4]),  # typing, Return, deleting
    1: (8, [1] * 8),  # character formats
    2: (8, [1] * 8),  # paragraph formats
    3: (7, [3, 1, 1]),  # tables, rows, column widths
    4: (9, [2, 3, 1, 3]),  # page break, section break, columns, section break removed
    5: (6, [1] * 10),  # shapes
    6: (16, [5, 2, 2, 2, 2, 2, 1]),  # tracking, comment, footnote, endnote, accept, reject, tabs
}
NAMES = {
    0: ["type", "return", "delete"],
    1: ["bold", "italic", "underline", "strike", "colour", "highlight", "size", "font"],
    2: ["align", "left", "right", "first", "lines", "points", "list", "nolist"],
    3: ["table", "row", "width"],
    4: ["page", "section", "columns", "unsection"],
    5: ["shape%d" % n for n in range(10)],
    6: ["tracking", "comment", "footnote", "endnote", "accept", "reject", "tabs"],
}


def text_bytes(rng):
    count = rng.randrange(8)
    chars = [rng.choice([rng.randrange(256), 0xFE, 0xFF, 7]) if rng.random() < 0.2 else rng.randrange(1, 255)
             for _ in range(count + 1)]
    return bytes([count] + chars)


def position(rng):
    return struct.pack("<H", rng.randrange(65536))


def edit_bytes(rng, family, number):
    out = bytes([family + FAMILIES * number]) + position(rng)
    if family == 0:
        if number == 0:
            out += text_bytes(rng)
        elif number == 2:
            out += bytes([rng.choice([1, 2, 3, rng.randrange(48)])])
    elif family == 1:
        out += bytes([rng.randrange(48), rng.randrange(256)])
        if number in (4, 5):
            out += struct.pack("<I", rng.randrange(1 << 32))
    elif family == 2:
        out += bytes([rng.randrange(48), rng.randrange(256)])
    elif family in (3, 4):
        out += bytes([rng.randrange(256)])
    elif family == 5:
        changes = []
        for _ in range(rng.randrange(4)):
            which = rng.randrange(256)
            change = bytes([which, rng.randrange(256)])
            if which % 12 in (3, 5):
                change += struct.pack("<I", rng.randrange(1 << 32))
            changes.append(change)
            if which % 12 == 11:  # the shape is deleted: no change after it is read
                break
        out += bytes([rng.randrange(256), len(changes)]) + b"".join(changes)
    else:
        out += bytes([rng.randrange(48), rng.randrange(256)])
        if number in (1, 2, 3):
            out += text_bytes(rng)
        elif number == 6:
            stops = out[-1] % 4
            out += bytes(rng.randrange(256) for _ in range(2 * stops))
    return out


def script(rng):
    data = b""
    names = []
    families = list(WEIGHTS)
    for _ in range(rng.randrange(4, 40)):
        family = rng.choices(families, [WEIGHTS[f][0] for f in families])[0]
        edits = WEIGHTS[family][1]
        number = rng.choices(range(len(edits)), edits)[0]
        one = edit_bytes(rng, family, number)
        if len(data) + len(one) > 255:
            break
        data += one
        names.append("%s/%s" % (["text", "chars", "paras", "tables", "sections", "shapes", "review"][family],
                                NAMES[family][number]))
    return data, names


TRACE = re.compile(r"^edit (\d+) at (\d+): family (\d+), edit (\d+)")


def replay(replay_program, path):
    env = dict(os.environ, TSR_DOCX_EDIT_TRACE="1", ASAN_OPTIONS="detect_leaks=0:abort_on_error=1",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    try:
        p = subprocess.run([replay_program, "docx_edit", path], capture_output=True, text=True, env=env,
                           timeout=600, errors="replace")
    except subprocess.TimeoutExpired:
        return False, "timed out", -1
    if p.returncode == 0:
        return True, "", -1
    last = -1
    problem = ""
    for line in p.stderr.splitlines():
        m = TRACE.match(line)
        if m:
            last = int(m.group(1))
        elif not problem and (line.startswith("docx_edit:") or "ERROR" in line or "runtime error" in line):
            problem = line.strip()
    return False, problem or ("exit %d" % p.returncode), last


def run(replay_program, seed, jobs, keep, counts):
    work = tempfile.mkdtemp(prefix="docx-edit-scripts-")
    # A copy of the program, so that a rebuild while the scripts run does not take it away.
    replay_program = shutil.copy(replay_program, os.path.join(work, "replay"))
    tasks = []
    for label, (package, count) in PACKAGES.items():
        count = counts.get(label, count)
        with open(os.path.join(FIXTURES, package), "rb") as f:
            body = f.read()
        for n in range(count):
            rng = random.Random("%d/%s/%d" % (seed, label, n))
            data, names = script(rng)
            path = os.path.join(work, "%s-%d-%03d.bin" % (label, seed, n))
            with open(path, "wb") as out:
                out.write(bytes([len(data)]) + data + body)
            tasks.append((label, n, path, names))
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = pool.map(lambda t: (t, replay(replay_program, t[2])), tasks)
        for (label, n, path, names), (ok, problem, last) in results:
            if ok:
                continue
            failures += 1
            edit = names[last] if 0 <= last < len(names) else "?"
            print("%s seed %d #%03d: edit %d (%s): %s" % (label, seed, n, last, edit, problem), flush=True)
            if keep:
                os.makedirs(keep, exist_ok=True)
                shutil.copy(path, keep)
    print("%d scripts, %d failing" % (len(tasks), failures))
    shutil.rmtree(work)
    return failures


def edits_of(replay_program, data):
    """The byte offsets in the script at which its edits start, as the target's trace gives them."""
    with tempfile.NamedTemporaryFile(suffix=".bin", delete=False) as f:
        f.write(data)
    env = dict(os.environ, TSR_DOCX_EDIT_TRACE="1", ASAN_OPTIONS="detect_leaks=0:abort_on_error=1")
    p = subprocess.run([replay_program, "docx_edit", f.name], capture_output=True, text=True, env=env,
                       errors="replace")
    os.unlink(f.name)
    return [int(m.group(2)) for m in map(TRACE.match, p.stderr.splitlines()) if m]


def first_problem(replay_program, data):
    with tempfile.NamedTemporaryFile(suffix=".bin", delete=False) as f:
        f.write(data)
    ok, problem, _ = replay(replay_program, f.name)
    os.unlink(f.name)
    return None if ok else problem


def cut(replay_program, source, target):
    with open(source, "rb") as f:
        data = f.read()
    size = data[0]
    body = data[1 + size:]
    edits = data[1:1 + size]
    wanted = first_problem(replay_program, data)
    if wanted is None:
        sys.exit("the input does not fail")
    starts = edits_of(replay_program, data)
    pieces = [edits[a:b] for a, b in zip(starts, starts[1:] + [len(edits)])]
    dropped = True
    while dropped:
        dropped = False
        for i in reversed(range(len(pieces))):
            trial = pieces[:i] + pieces[i + 1:]
            joined = b"".join(trial)
            if first_problem(replay_program, bytes([len(joined)]) + joined + body) == wanted:
                pieces = trial
                dropped = True
    joined = b"".join(pieces)
    with open(target, "wb") as out:
        out.write(bytes([len(joined)]) + joined + body)
    print("%d edits left: %s" % (len(pieces), wanted))


def main():
    args = sys.argv[1:]
    if len(args) >= 3 and args[0] == "run":
        jobs, keep, counts = os.cpu_count() or 2, None, {}
        rest = args[3:]
        while rest:
            if rest[0] == "--jobs":
                jobs = int(rest[1])
            elif rest[0] == "--keep":
                keep = rest[1]
            elif rest[0] == "--count":
                label, count = rest[1].split("=")
                counts[label] = int(count)
            else:
                sys.exit(__doc__)
            rest = rest[2:]
        sys.exit(1 if run(args[1], int(args[2]), jobs, keep, counts) else 0)
    if len(args) == 4 and args[0] == "cut":
        cut(args[1], args[2], args[3])
        return
    sys.exit(__doc__)


if __name__ == "__main__":
    main()
