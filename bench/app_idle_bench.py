#!/usr/bin/python3
"""Measures what a still screen costs: tessary app on loopback in Debian's headless chromium, a
document open in each editor and nothing touched, then the processor time of the program and the
frames the tab drew over the idle seconds.

usage: bench/app_idle_bench.py [--tessary PROGRAM] [--seconds N]

For the document list alone and for a document open in the word processor, the sheet editor and
the slide editor (no caret placed: the screen is still), the program's user and system time is
read from /proc over N idle seconds (10 by default) after a settling pause, with the tab's count of
tile messages drawn. Then the same with the word processor's caret placed, which blinks (fading in
and out over 0.2 s twice a second): the frames it costs, and their processor time. Goal: a still
screen under 1 % of one core and no frames. Builds the Release program unless --tessary names one.
Needs node with tests/browser's playwright-core, chromium, python-docx and openpyxl.
Not run by CI.
"""
import argparse, json, os, shutil, subprocess, sys, tempfile

from benchtools import build_release_tessary, write_text_docx

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Drives one tab: opens the document of the row (none: the list), taps the points given, waits,
# then reports the program's processor seconds and the frames drawn over the idle seconds as JSON.
DRIVER = r"""
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
const require = createRequire(process.argv[2]);
const { chromium } = require("playwright-core");
const [, , , tessary, folder, home, rowText, tapsText, secondsText] = process.argv;
const [row, seconds] = [Number(rowText), Number(secondsText)];
const taps = tapsText ? tapsText.split(";").map((p) => p.split(",").map(Number)) : [];
const child = spawn(tessary, ["app", folder, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"],
                                                               env: { ...process.env, TESSARY_HOME: home } });
const url = await new Promise((resolve) => child.stdout.once("data", (d) => resolve(String(d).split("\n")[0].trim())));
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true,
                                        args: ["--no-sandbox", "--disable-gpu"] });
const wait = (ms) => new Promise((r) => setTimeout(r, ms));
const until = async (test, ms) => {
  const end = Date.now() + ms;
  while (Date.now() < end) { if (await test()) return true; await wait(20); }
  return false;
};
// User and system time of the program, in seconds, from its /proc entry (clock ticks of 1/100 s).
const cpu = () => {
  const fields = fs.readFileSync(`/proc/${child.pid}/stat`, "utf8").split(") ")[1].split(" ");
  return (Number(fields[11]) + Number(fields[12])) / 100;
};
try {
  const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
  await page.goto(url);
  await until(() => page.evaluate(() => window.tessaryTitle === "Documents"), 60000);
  const tap = async (x, y) => { await page.mouse.move(x, y); await page.mouse.down(); await page.mouse.up(); };
  await wait(1000);
  if (row > 0) {
    await tap(150, row);
    await until(() => page.evaluate(() => window.tessaryTitle !== "Documents"), 120000);
  }
  for (const [x, y] of taps) { await wait(1000); await tap(x, y); }
  // Settled: what opening drew and animated is over.
  await wait(4000);
  const [frames0, cpu0] = [await page.evaluate(() => window.tessaryFramesDrawn), cpu()];
  await wait(seconds * 1000);
  const [frames1, cpu1] = [await page.evaluate(() => window.tessaryFramesDrawn), cpu()];
  console.log(JSON.stringify({ cpu: cpu1 - cpu0, frames: frames1 - frames0, title: await page.evaluate(() => window.tessaryTitle) }));
} finally {
  await browser.close();
  child.kill("SIGTERM");
}
"""


def write_documents(folder):
    import openpyxl
    write_text_docx(os.path.join(folder, 'Letter.docx'), 12, 7)
    book = openpyxl.Workbook()
    for r in range(1, 41):
        for c in range(1, 11):
            book.active.cell(row=r, column=c, value=r * c)
    book.save(os.path.join(folder, 'Sheet.xlsx'))
    # The browser scenarios' presentation (LibreOffice made it; see the NOTE beside it).
    shutil.copyfile(os.path.join(ROOT, 'tests', 'browser', 'fixtures', 'Show.pptx'), os.path.join(folder, 'Slides.pptx'))
    # Newest first in the list, under the user guide the first launch copies in.
    newest = os.path.getmtime(os.path.join(folder, 'Letter.docx'))
    os.utime(os.path.join(folder, 'Sheet.xlsx'), (newest - 30, newest - 30))
    os.utime(os.path.join(folder, 'Slides.pptx'), (newest - 60, newest - 60))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--tessary', help='the program to run (default: the Release build)')
    parser.add_argument('--seconds', type=int, default=10)
    args = parser.parse_args()
    tessary = args.tessary or build_release_tessary(ROOT)
    work = tempfile.mkdtemp(prefix='app-idle-bench-')
    try:
        folder = os.path.join(work, 'Documents')
        os.makedirs(folder)
        write_documents(folder)
        driver = os.path.join(work, 'driver.mjs')
        with open(driver, 'w') as f:
            f.write(DRIVER)
        package = os.path.join(ROOT, 'tests', 'browser', 'package.json')
        # Rows 44 points high under the "Today" header: the user guide, then the newest first.
        cases = [('document list', 0, '', True), ('word processor', 132, '', True), ('sheet editor', 176, '', True),
                 ('slide editor', 220, '', True), ('word processor, caret blinking', 132, '300,176', False)]
        ok = True
        for what, row, taps, still in cases:
            home = tempfile.mkdtemp(dir=work)
            run = subprocess.run(['node', driver, package, tessary, folder, home, str(row), taps, str(args.seconds)],
                                 capture_output=True, text=True, timeout=600)
            if run.returncode != 0:
                sys.exit('%s: the driver failed: %s' % (what, run.stderr[-2000:]))
            result = json.loads(run.stdout.strip().splitlines()[-1])
            share = 100.0 * result['cpu'] / args.seconds
            fps = result['frames'] / args.seconds
            print('%-32s (%s) %5.2f %% of a core, %5.1f frames/s%s'
                  % (what, result['title'], share, fps, ' (goal < 1 %, no frames)' if still else ''))
            if still:
                ok = ok and share < 1 and result['frames'] == 0
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
