#!/usr/bin/python3
"""Times, in the browser, a key press in the tab to its character on the canvas: tessary app on
loopback in Debian's headless chromium, a 300-page document and a 100,000-cell sheet open in
their editors.

usage: bench/app_latency_bench.py [--tessary PROGRAM] [--keys N]

The page is given a performance mark as each typed character goes up the socket and another when
the first tiles drawn after it are on the canvas; the time between the two is one key's latency
(the whole round trip: the page's message, the host's turn, the editor's insertion, layout and
drawing, the tiles' encoding and decoding). N keys (60 by default) are typed one at a time, each
after the previous one's character is drawn. Prints the median and the 95th percentile for each
document (goal: at most 50 ms and 100 ms), and the same for a one-page document, the floor of the
round trip whatever the length. Builds the Release program unless --tessary names
one. Needs node with tests/browser's playwright-core, chromium, python-docx and openpyxl. Not run
by CI.
"""
import argparse, json, os, shutil, statistics, subprocess, sys, tempfile

from benchtools import build_release_tessary, percentile, write_text_docx

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Drives one tab: opens the document in the row, places the caret (the sheet: B2's formula bar),
# types the keys and prints the latencies as JSON.
DRIVER = r"""
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
const require = createRequire(process.argv[2]);
const { chromium } = require("playwright-core");
const [, , , tessary, folder, home, rowText, caretText, keysText] = process.argv;
const [row, caret, keys] = [Number(rowText), caretText.split(",").map(Number), Number(keysText)];
const child = spawn(tessary, ["app", folder, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"],
                                                               env: { ...process.env, TESSARY_HOME: home } });
const url = await new Promise((resolve) => child.stdout.once("data", (d) => resolve(String(d).split("\n")[0].trim())));
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true,
                                        args: ["--no-sandbox", "--disable-gpu"] });
const until = async (test, ms) => {
  const end = Date.now() + ms;
  while (Date.now() < end) { if (await test()) return true; await new Promise((r) => setTimeout(r, 20)); }
  return false;
};
try {
  const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
  // A mark as each text message goes up, and one when the next tiles message has been drawn.
  await page.addInitScript(() => {
    window.benchSent = [];
    window.benchDrawn = [];
    const send = WebSocket.prototype.send;
    WebSocket.prototype.send = function (data) {
      if (typeof data === "string" && data.startsWith('{"t":"text"')) {
        performance.mark("key-sent");
        window.benchSent.push(performance.now());
      }
      return send.call(this, data);
    };
    let drawn = 0;
    const watch = () => {
      if (window.tessaryFramesDrawn !== drawn) {
        drawn = window.tessaryFramesDrawn;
        performance.mark("key-drawn");
        window.benchDrawn.push(performance.now());
      }
      requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  });
  await page.goto(url);
  await until(() => page.evaluate(() => window.tessaryTitle === "Documents"), 60000);
  const tap = async (x, y) => { await page.mouse.move(x, y); await page.mouse.down(); await page.mouse.up(); };
  await new Promise((r) => setTimeout(r, 1000));
  await tap(150, row);
  await until(() => page.evaluate(() => window.tessaryTitle !== "Documents"), 120000);
  await new Promise((r) => setTimeout(r, 3000));
  for (let k = 0; k + 1 < caret.length; k += 2) await tap(caret[k], caret[k + 1]);
  if (!await until(() => page.evaluate(() => window.tessaryTextInput === true), 60000)) throw new Error("no caret");
  await new Promise((r) => setTimeout(r, 1000));
  const latencies = [];
  for (let k = 0; k < keys; ++k) {
    const before = await page.evaluate(() => window.benchSent.length);
    await page.keyboard.type("abcdefghij"[k % 10]);
    await until(() => page.evaluate((n) => window.benchSent.length > n &&
      window.benchDrawn.some((t) => t > window.benchSent[n]), before), 10000);
    latencies.push(await page.evaluate((n) => {
      const sent = window.benchSent[n];
      const drawn = window.benchDrawn.find((t) => t > sent);
      return drawn === undefined ? null : drawn - sent;
    }, before));
    await new Promise((r) => setTimeout(r, 30));
  }
  console.log(JSON.stringify(latencies));
} finally {
  await browser.close();
  child.kill("SIGTERM");
}
"""


def write_sheet(path, rows, columns):
    import openpyxl
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet("Sheet1")
    for r in range(rows):
        sheet.append([r * columns + c for c in range(columns)])
    book.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--tessary', help='the program to run (default: the Release build)')
    parser.add_argument('--keys', type=int, default=60)
    args = parser.parse_args()
    tessary = args.tessary or build_release_tessary(ROOT)
    work = tempfile.mkdtemp(prefix='app-latency-bench-')
    try:
        folder = os.path.join(work, 'Documents')
        os.makedirs(folder)
        # About 3,900 paragraphs of 10 to 70 words: 300 pages in the word processor's layout.
        write_text_docx(os.path.join(folder, 'Long.docx'), 3900, 7)
        # A page of the same text: the round trip's floor, what the host, the page and the editor
        # cost a key whatever the document's length.
        write_text_docx(os.path.join(folder, 'Short.docx'), 12, 7)
        write_sheet(os.path.join(folder, 'Large.xlsx'), 10000, 10)
        # Newest first in the list, all under its "Today": the long document, the page, the sheet.
        newest = os.path.getmtime(os.path.join(folder, 'Long.docx'))
        os.utime(os.path.join(folder, 'Short.docx'), (newest - 30, newest - 30))
        os.utime(os.path.join(folder, 'Large.xlsx'), (newest - 60, newest - 60))
        driver = os.path.join(work, 'driver.mjs')
        with open(driver, 'w') as f:
            f.write(DRIVER)
        package = os.path.join(ROOT, 'tests', 'browser', 'package.json')
        ok = True
        # Rows: the user guide the first launch copies in, then the newest first; the document's
        # caret after a tap in its first line, the sheet's in the formula bar after a tap on B2.
        cases = [('300-page document', 132, '300,176'), ('one-page document', 176, '300,176'),
                 ('100,000-cell sheet', 220, '156,166,640,101')]
        for what, row, caret in cases:
            home = tempfile.mkdtemp(dir=work)
            run = subprocess.run(['node', driver, package, tessary, folder, home, str(row), caret, str(args.keys)],
                                 capture_output=True, text=True, timeout=1800)
            if run.returncode != 0:
                sys.exit('%s: the driver failed: %s' % (what, run.stderr[-2000:]))
            latencies = [v for v in json.loads(run.stdout.strip().splitlines()[-1]) if v is not None]
            if not latencies:
                sys.exit('%s: no character was drawn' % what)
            median, p95 = statistics.median(latencies), percentile(latencies, 0.95)
            print('%-20s %d keys: median %.1f ms, 95th percentile %.1f ms (goal <= 50, <= 100)'
                  % (what, len(latencies), median, p95))
            if what != 'one-page document':
                ok = ok and median <= 50 and p95 <= 100
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
