#!/usr/bin/python3
"""Times the information page setting a password and writing an e-mail (bench_set_password_bench)
against LibreOffice and Python's email package in the same run.

usage: bench/set_password_bench.py [--rounds R] [--keep DIR]

Builds the benchmark in the Release tree (build/release) and makes, in a temporary folder, a
workbook of 200,000 cells (2,000 rows of 100 numbers and texts, written as CSV and converted to
.xls by LibreOffice headless) and a 20 MB file of random bytes. Then, R rounds (3 by default) in
turn, each a process of its own measured by wait4 (user + system of the process and the children
it waited for):
  password  the page giving the .xls the password through its questions (load, the questions,
            the encrypted save, the check that the file then needs the password) against
            ../shared/tools/lo-save-with-password.py saving the same file with the password
            ("MS Excel 97", LibreOffice headless started and stopped by the script); goal: 5 times
            faster. The floor under it: the document item alone loading the file and saving it
            with the password (--floor).
  mail      the page writing the .eml of a message with the 20 MB file attached against a Python
            process building the same message with the email package (EmailMessage,
            add_attachment) and writing it with BytesGenerator; goal: 3 times faster.
and prints the medians, the ratios and the one-minute load average. Not run by CI.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(ROOT)
sys.path.insert(0, ROOT)
from benchtools import build_release_bench, headless_soffice, measured  # noqa: E402

PASSWORD = "Bench 2026"
SHARED_TOOLS = os.environ.get("TSR_SHARED_TOOLS", os.path.join(REPO, "..", "shared", "tools"))

PYTHON_MAIL = r"""
import sys
from email.message import EmailMessage
from email.generator import BytesGenerator
with open(sys.argv[1], 'rb') as f:
    data = f.read()
m = EmailMessage()
m['Subject'] = ''
m.set_content('')
m.add_attachment(data, maintype='application', subtype='octet-stream', filename='Large.bin')
with open(sys.argv[2], 'wb') as out:
    BytesGenerator(out).flatten(m)
"""


def make_workbook(work):
    csv = os.path.join(work, "Cells.csv")
    with open(csv, "w") as f:
        for row in range(2000):
            f.write(",".join(str(row * 100 + col) if col % 2 else "t%d_%d" % (row, col) for col in range(100)))
            f.write("\n")
    subprocess.run(headless_soffice(work) + ["--convert-to", "xls", "--outdir", work, csv], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return os.path.join(work, "Cells.xls")


def median_seconds(command, rounds, env=None):
    return statistics.median(measured(command, env)[0] for _ in range(rounds))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep")
    options = parser.parse_args()
    bench = build_release_bench(REPO, "bench_set_password_bench")
    work = options.keep or tempfile.mkdtemp(prefix="set-password-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        xls = make_workbook(work)
        large = os.path.join(work, "Large.bin")
        with open(large, "wb") as f:
            f.write(os.urandom(20 << 20))
        ours = median_seconds([bench, "--password", xls, PASSWORD], options.rounds)
        floor = median_seconds([bench, "--floor", xls, PASSWORD], options.rounds)
        lo_tool = os.path.join(SHARED_TOOLS, "lo-save-with-password.py")
        if shutil.which("soffice") and os.path.exists(lo_tool):
            peer = median_seconds(["/usr/bin/python3", lo_tool, "--password", PASSWORD, xls,
                                   os.path.join(work, "lo-protected.xls"), "MS Excel 97"], options.rounds)
            print("password  ours %.3f s, LibreOffice %.3f s: %.2fx (goal 5x); floor (load and save) %.3f s"
                  % (ours, peer, peer / ours, floor))
        else:
            print("password  ours %.3f s, floor %.3f s; LibreOffice or %s is not installed" % (ours, floor, lo_tool))
        mail_ours = median_seconds([bench, "--mail", large], options.rounds)
        mail_peer = median_seconds(["/usr/bin/python3", "-c", PYTHON_MAIL, large, os.path.join(work, "peer.eml")],
                                   options.rounds)
        print("mail      ours %.3f s, Python's email %.3f s: %.2fx (goal 3x)" % (mail_ours, mail_peer,
                                                                                 mail_peer / mail_ours))
        print("load average %.2f" % os.getloadavg()[0])
    finally:
        if not options.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
