// tessary app in Debian's chromium, headless, on loopback: the application's file browser in the
// tab equals the headless host's picture of the same state; touches and typed text make a folder
// on disk through the toolbar's prompt, open a folder and come back, and delete a document through
// the deletion mode; a dropped file is handed to the application, which files it among the
// documents; an input method's composition reaches a text field whole; a phone-wide tab gets the
// phone's picture; and with --user a wrong password gets neither the page nor the socket. Then
// each editor opens, is edited and saves (editor_scenarios.mjs). Every wait is bounded; the
// program is started and stopped here. Exit status: 0 passed, 1 failed, 77 skipped (no chromium or playwright-core).
//
//   node tests/browser/app_scenarios.mjs path/to/tessary
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { runEditorScenarios } from "./editor_scenarios.mjs";

const tessary = process.argv[2];
const chromiumPath = process.env.TSR_CHROMIUM || "/usr/bin/chromium";
const kSkip = 77;
const kWait = 15000;

let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  console.log("skipped: playwright-core is not installed (scripts/bootstrap --test runs npm ci in tests/browser)");
  process.exit(kSkip);
}
if (!tessary || !fs.existsSync(chromiumPath)) {
  console.log(`skipped: ${tessary ? chromiumPath + " is missing" : "no tessary program given"}`);
  process.exit(kSkip);
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failures.push(what);
}

async function until(test, ms = kWait, step = 50) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) return value;
    await new Promise((r) => setTimeout(r, step));
  }
}

// The program serving DIR on a free port; resolves with its address and the child.
function startApp(args) {
  return new Promise((resolve, reject) => {
    const child = spawn(tessary, ["app", ...args, "--port", "0"], { stdio: ["ignore", "pipe", "pipe"], env: appEnv });
    let out = "";
    let err = "";
    const timer = setTimeout(() => reject(new Error("no address within the wait: " + err)), kWait);
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const line = out.split("\n")[0];
      if (out.includes("\n")) {
        clearTimeout(timer);
        resolve({ child, url: line.trim(), stderr: () => err });
      }
    });
    child.stderr.on("data", (chunk) => { err += chunk; });
    child.on("exit", (code) => reject(new Error(`exited ${code} before serving: ${err}`)));
  });
}

function stopApp(app) {
  return new Promise((resolve) => {
    if (app.child.exitCode !== null) return resolve(app.child.exitCode);
    const timer = setTimeout(() => { app.child.kill("SIGKILL"); }, kWait);
    app.child.removeAllListeners("exit");
    app.child.on("exit", (code) => { clearTimeout(timer); resolve(code); });
    app.child.kill("SIGTERM");
  });
}

function snapshot(dir, width, height, extra = []) {
  const file = path.join(work, `snapshot-${width}x${height}.png`);
  const run = spawnSync(tessary, ["app", dir, "--snapshot", file, "--width", String(width), "--height", String(height), ...extra],
                        { timeout: 60000, env: appEnv });
  if (run.status !== 0) throw new Error("snapshot failed: " + run.stderr);
  return "data:image/png;base64," + fs.readFileSync(file).toString("base64");
}

// Waits until the page has drawn and then drawn nothing new for a while: the window settled.
// An editor's blinking caret draws on and on: its callers bound the wait more tightly.
async function settled(page, ms = kWait) {
  await until(() => page.evaluate(() => window.tessaryFramesDrawn > 0));
  // What was sent is handled and drawn first; then no frame for a while (a timer's or an
  // animation's frames still to come).
  // Bounded: a socket that closes meanwhile leaves the question unanswered.
  await page.evaluate((wait) => Promise.race([window.tessaryIdle(), new Promise((r) => setTimeout(r, wait))]), ms);
  let last = -1;
  await until(async () => {
    const now = await page.evaluate(() => window.tessaryFramesDrawn);
    const same = now === last;
    last = now;
    return same;
  }, ms, 400);
}

// The mean SSIM of the luma of the canvas and of the picture, over every 7 × 7 window (as
// tests/support/ImageSimilarity.h computes it); -1 when the sizes differ.
function canvasSimilarity(page, pictureURL) {
  return page.evaluate(async (url) => {
    const canvas = document.getElementById("screen");
    const image = new Image();
    image.src = url;
    await image.decode();
    if (image.width !== canvas.width || image.height !== canvas.height) return -1;
    const other = new OffscreenCanvas(image.width, image.height);
    other.getContext("2d").drawImage(image, 0, 0);
    const w = canvas.width, h = canvas.height;
    const luma = (d) => {
      const out = new Float64Array(w * h);
      for (let i = 0; i < w * h; ++i) out[i] = 0.299 * d[4 * i] + 0.587 * d[4 * i + 1] + 0.114 * d[4 * i + 2];
      return out;
    };
    const a = luma(canvas.getContext("2d").getImageData(0, 0, w, h).data);
    const b = luma(other.getContext("2d").getImageData(0, 0, w, h).data);
    const k = 7, n = k * k, c1 = (0.01 * 255) ** 2, c2 = (0.03 * 255) ** 2;
    let sum = 0, windows = 0;
    for (let y = 0; y + k <= h; ++y)
      for (let x = 0; x + k <= w; ++x) {
        let ma = 0, mb = 0;
        for (let j = 0; j < k; ++j)
          for (let i = 0; i < k; ++i) { ma += a[(y + j) * w + x + i]; mb += b[(y + j) * w + x + i]; }
        ma /= n; mb /= n;
        let va = 0, vb = 0, cov = 0;
        for (let j = 0; j < k; ++j)
          for (let i = 0; i < k; ++i) {
            const da = a[(y + j) * w + x + i] - ma, db = b[(y + j) * w + x + i] - mb;
            va += da * da; vb += db * db; cov += da * db;
          }
        va /= n - 1; vb /= n - 1; cov /= n - 1;
        sum += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
        ++windows;
      }
    return windows ? sum / windows : 0;
  }, pictureURL);
}

async function tap(page, x, y) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.up();
}

// Where the window shows the views a person reads the words on (their accessibility label: a
// button's title, a label's text, a row's name), in page points, front to back; waited for while
// none is on show yet (a sheet still coming up), [] once the wait is over.
async function framesLabelled(page, label, ms = kWait) {
  let frames = [];
  await until(async () => (frames = await page.evaluate((words) => window.tessaryFind(words), label)).length > 0, ms, 100);
  return frames;
}

// A tap at the middle of what shows the words: the frontmost, or with `near` the one level with
// the middle of what shows those (a row's info button by the row's name), with `rightmost` the
// one furthest right (a row's switch beside the row's own words), with `largest` or `smallest`
// the largest or smallest (the slide being edited or its thumbnail in the strip); `at` [fx, fy] aims that far across and down it instead
// of its middle (a slide's empty foot). Throws when nothing shows them within the wait, which ends
// the scenario saying what was missing.
async function tapLabel(page, label, { near, rightmost, largest, smallest, at = [0.5, 0.5] } = {}) {
  const frames = await framesLabelled(page, label);
  let frame = frames[0];
  if (near && frame) {
    const [row] = await framesLabelled(page, near);
    if (!row) throw new Error(`nothing on show reads "${near}"`);
    const level = row.y + row.h / 2;
    const off = (f) => Math.abs(f.y + f.h / 2 - level);
    frame = frames.reduce((best, f) => (off(f) < off(best) ? f : best));
  }
  if (rightmost && frame) frame = frames.reduce((best, f) => (f.x + f.w > best.x + best.w ? f : best));
  if (largest && frame) frame = frames.reduce((best, f) => (f.w * f.h > best.w * best.h ? f : best));
  if (smallest && frame) frame = frames.reduce((best, f) => (f.w * f.h < best.w * best.h ? f : best));
  if (!frame) throw new Error(`nothing on show reads "${label}"`);
  await tap(page, frame.x + frame.w * at[0], frame.y + frame.h * at[1]);
  return frame;
}

// Where the window draws the words (a page's, a cell's, a prompt's), front to back; waited for
// while none is drawn yet.
async function framesOfWords(page, words, ms = kWait) {
  let frames = [];
  await until(async () => (frames = await page.evaluate((w) => window.tessaryFindWords(w), words)).length > 0, ms, 100);
  return frames;
}

// A tap aimed at drawn words as a person aims at text: at their middle; with `after` that many
// points past their end on their line (where a tap puts the caret at the line's end); with
// `below` that many of their lines' heights under them; with `double` twice (a word selected).
async function tapWords(page, words, { after, below, double } = {}) {
  const [frame] = await framesOfWords(page, words);
  if (!frame) throw new Error(`nothing on show draws "${words}"`);
  const x = after ? frame.x + frame.w + after : frame.x + frame.w / 2;
  const y = frame.y + frame.h / 2 + (below ? below * frame.h : 0);
  await tap(page, x, y);
  if (double) await tap(page, x, y);
  return frame;
}

// The string table's identifier keys the sources look up ("CLOSE_BTN"): drawn raw, a person sees
// the application's internals. Read from the sources' generated list of looked-up keys, which a
// test keeps in step with the sources.
const identifierKeys = (() => {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const list = fs.readFileSync(path.join(here, "..", "Classes", "ScreenLookups_Names.generated.h"), "utf8");
  const block = list.slice(list.indexOf("kLookedUpTextKeys"), list.indexOf("kNamedPictures"));
  return new Set([...block.matchAll(/u"([A-Z0-9_]+)"/g)].map((m) => m[1]).filter((key) => key.includes("_")));
})();

// A screen looked at as a person would: pictured (into TSR_BROWSER_SHOTS when set, for a look
// after a run), and the texts the window draws now (the host's drawn-text record) read for a key
// of the string table or a picture's file name; a control given a picture that drew only its
// title, or a picture the program asked for and found nowhere, fails too.
let screensSeen = 0;
// README's and docs/app.md's pictures, taken when TSR_APP_SCREENSHOTS names a folder
// (scripts/make-app-screenshots).
async function docsPicture(page, name) {
  if (process.env.TSR_APP_SCREENSHOTS) await page.screenshot({ path: path.join(process.env.TSR_APP_SCREENSHOTS, name) });
}
async function lookAt(page, screen, app) {
  const shots = process.env.TSR_BROWSER_SHOTS;
  ++screensSeen;
  if (shots) {
    fs.mkdirSync(shots, { recursive: true });
    await page.screenshot({ path: path.join(shots, `${String(screensSeen).padStart(2, "0")}-${screen.replace(/[^A-Za-z0-9]+/g, "-")}.png`) });
  }
  const drawn = await page.evaluate(() => window.tessaryDrawn());
  const keys = [], pictureNames = [];
  for (const { text } of drawn.texts) {
    for (const word of text.split(/[^A-Za-z0-9_]+/)) if (identifierKeys.has(word)) keys.push(word);
    for (const m of text.matchAll(/[A-Za-z0-9_-]+\.pn?g?\b/g)) if (/\.(png|pn)$/.test(m[0])) pictureNames.push(m[0]);
  }
  const missing = drawn.missing || [];
  const titleOnly = drawn.pictureless.map((c) => `${c.label || "unlabelled"} at (${c.x}, ${c.y})`);
  check(drawn.texts.length >= 2 && !keys.length && !pictureNames.length && !titleOnly.length && !missing.length,
        `${screen}: ${drawn.texts.length} texts drawn, no key of the string table (${keys.join(", ") || "none"}), ` +
        `no picture's file name (${pictureNames.join(", ") || "none"}), no control showing only its title for its ` +
        `picture (${titleOnly.join(", ") || "none"}), no picture missing (${missing.join(", ") || "none"})`);
}

const titleIs = (page, title, ms = kWait) => until(() => page.evaluate((t) => window.tessaryTitle === t, title), ms);
const exists = (file) => until(() => fs.existsSync(file));

// A raw upgrade request for the socket: the status it gets.
function upgradeStatus(url, headers) {
  return new Promise((resolve) => {
    const target = new URL("socket", url);
    const request = http.request({ host: target.hostname, port: target.port, path: target.pathname, headers: {
      Connection: "Upgrade", Upgrade: "websocket", "Sec-WebSocket-Version": "13",
      "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ==", Origin: `http://${target.host}`, ...headers } });
    request.setTimeout(kWait, () => { request.destroy(); resolve(0); });
    request.on("upgrade", (response, socket) => { socket.destroy(); resolve(response.statusCode); });
    request.on("response", (response) => { response.resume(); resolve(response.statusCode); });
    request.on("error", () => resolve(0));
    request.end();
  });
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), "tessary-browser-"));
// The application's settings in the run's own folder, not the person's, and so is the runtime
// folder where it takes URLs from other programs (tessary open).
fs.mkdirSync(path.join(work, "run"), { mode: 0o700 });
const appEnv = { ...process.env, TESSARY_HOME: path.join(work, "home"), XDG_RUNTIME_DIR: path.join(work, "run") };
const docs = path.join(work, "Documents");
fs.mkdirSync(path.join(docs, "Projects"), { recursive: true });
fs.writeFileSync(path.join(docs, "alpha.txt"), "alpha\n");

const browser = await chromium.launch({ executablePath: chromiumPath, headless: true,
                                        args: ["--no-sandbox", "--disable-gpu", "--font-render-hinting=none"] });
let app;
try {
  // TSR_BROWSER_SCENARIOS=editors runs the editors alone (scripts/app_screenshots does), =shell
  // the rest alone.
  if (process.env.TSR_BROWSER_SCENARIOS !== "editors") {
    const tablet = snapshot(docs, 1024, 768);
    app = await startApp([docs]);
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(app.url, { timeout: kWait });
    check(await titleIs(page, "Documents"), "the folder's list appears, titled Documents");
    await settled(page);
    const similarity = await canvasSimilarity(page, tablet);
    check(similarity >= 0.99, `the canvas equals the headless host's picture (SSIM ${similarity.toFixed(4)} ≥ 0.99)`);
    await lookAt(page, "the file browser", app);
    await docsPicture(page, "app-files.png");

    // Another site's page, or a name rebound to this address, gets no socket.
    check(await upgradeStatus(app.url, { Origin: "http://evil.example" }) === 403, "an upgrade from another site's page is refused (403)");
    check(await upgradeStatus(app.url, { Host: "evil.example:" + new URL(app.url).port, Origin: "http://evil.example:" + new URL(app.url).port }) === 400,
          "an upgrade to a rebound name is refused (400)");

    // Another program of the same user hands the running application a document through
    // `tessary open` (an edit-and-return URL carrying the bytes): it opens in its editor, and,
    // untouched, closes without a question. A scheme nothing serves is refused in words, and so
    // is another user (when this runs as root, whose runtime folder another user cannot reach).
    const handed = "tessary-edit-return://vtdocument/v2/x?name=handed.txt&callbackScheme=partner&uti=public.plain-text" +
      "&file_data=" + encodeURIComponent(Buffer.from("handed over\n").toString("base64"));
    const openURL = (url, options = {}) => spawnSync(tessary, ["open", url], { timeout: kWait, env: appEnv, encoding: "utf8", ...options });
    if (process.getuid && process.getuid() === 0) {
      const other = openURL(handed, { uid: 65534, gid: 65534 });
      check(other.status === 1 && !(await titleIs(page, "handed.txt", 1500)),
            `another user's tessary open reaches nothing (status ${other.status}: ${String(other.stderr).trim()})`);
    } else {
      console.log("skipped: another user's tessary open (needs root to run as another user)");
    }
    const opened = openURL(handed);
    check(opened.status === 0 && await titleIs(page, "handed.txt"), `tessary open hands the URL to the running app, which opens the document (status ${opened.status})`);
    const nobody = openURL("nobody-serves://x");
    check(nobody.status === 1 && nobody.stderr.includes("no running tessary app of this user takes nobody-serves URLs"),
          `a URL no running app takes is refused in words (${nobody.stderr.trim()})`);
    await settled(page);
    await lookAt(page, "the handed document in the text editor", app);
    await tapLabel(page, "Close");
    check(await titleIs(page, "Documents"), "the handed document, untouched, closes to the list");

    // The browser column's toolbar's "New Folder": the prompt's field takes the keys at once, and
    // Return presses its OK.
    await tapLabel(page, "New Folder");
    await settled(page);
    await lookAt(page, "the New Folder prompt", app);
    await page.keyboard.type("Reports");
    await page.keyboard.press("Enter");
    check(await exists(path.join(docs, "Reports")), "the toolbar's prompt, typed into and answered with Return, makes the folder on disk");

    // A shortcut the application names none of (Ctrl+S) is left to the browser: the page neither
    // sends it nor keeps it from the browser.
    const shortcutLeft = await page.evaluate(() => {
      const event = new KeyboardEvent("keydown", { key: "s", ctrlKey: true, bubbles: true, cancelable: true });
      document.getElementById("input").dispatchEvent(event);
      return !event.defaultPrevented;
    });
    check(shortcutLeft, "Ctrl+S stays the browser's");

    // The folders (Projects, Reports), then the documents newest first (User guide, alpha); the
    // back button is titled after the list it returns to.
    await settled(page);
    await tapLabel(page, "Projects");
    check(await titleIs(page, "Projects"), "a tapped folder row opens the folder (its name becomes the title)");
    await settled(page);
    await lookAt(page, "a folder's list", app);
    await tapLabel(page, "Documents");
    check(await titleIs(page, "Documents"), "the back button returns to the documents");

    // The toolbar's gear opens the settings page on the column's stack.
    await settled(page);
    await tapLabel(page, "Settings");
    check(await titleIs(page, "Settings"), "the toolbar's gear opens the settings page");
    await settled(page);
    await lookAt(page, "the settings page", app);
    await docsPicture(page, "app-settings.png");
    await tapLabel(page, "Documents");
    check(await titleIs(page, "Documents"), "the settings page's back button returns to the documents");

    // The deletion mode: "Delete" at the toolbar's end, a row tapped, the toolbar's "Delete (1)" and
    // the confirmation's red "Delete".
    await settled(page);
    await tapLabel(page, "Delete");
    await settled(page);
    await tapLabel(page, "alpha");
    await settled(page);
    await lookAt(page, "the deletion mode", app);
    await tapLabel(page, "Delete (1)");
    await settled(page);
    await lookAt(page, "the deletion's confirmation", app);
    await tapLabel(page, "Delete");
    check(await until(() => !fs.existsSync(path.join(docs, "alpha.txt"))), "a document deleted through the deletion mode is gone from disk");

    // A file dropped into the tab is handed to the application, which files it among the documents
    // and empties the inbox.
    await settled(page);
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(new File(["dropped text\n"], "dropped.txt", { type: "text/plain" }));
      document.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    });
    const dropped = path.join(docs, "dropped.txt");
    check(await exists(dropped) && fs.readFileSync(dropped, "utf8") === "dropped text\n", "a dropped file is among the documents, whole");
    check(await until(() => !fs.existsSync(path.join(docs, "Inbox", "dropped.txt"))), "the application took the dropped file out of its inbox");

    // The dropped document opens in its editor, which on a tablet takes the whole screen (the
    // browser column hidden); the editor's "Close" brings the documents back, and an untouched
    // document closes without being written. The next step's prompt, from the browser column's
    // toolbar, shows the column is back.
    await settled(page);
    await tapLabel(page, "Close");
    check(fs.readFileSync(dropped, "utf8") === "dropped text\n", "a document closed untouched is left as it was");

    // A link planted in the folder carries no dropped bytes out of it. An Inbox that is a link out
    // of the folder refuses the drop, saying so; a dangling link under the dropped file's name is
    // passed by, the file filed under the next free name and handed over from there.
    const outside = fs.mkdtempSync(path.join(os.tmpdir(), "tessary-outside-"));
    const dropFile = (name, text) => page.evaluate(([name, text]) => {
      const data = new DataTransfer();
      data.items.add(new File([text], name, { type: "text/plain" }));
      document.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    }, [name, text]);
    const inbox = path.join(docs, "Inbox");
    fs.rmSync(inbox, { recursive: true, force: true });
    fs.symlinkSync(outside, inbox);
    await settled(page);
    await dropFile("escape.txt", "escaped text\n");
    check(await until(() => app.stderr().includes("escape.txt was not received")), "a drop into an Inbox that is a link is refused in words");
    check(fs.readdirSync(outside).length === 0, "nothing dropped lands where the linked Inbox leads");
    fs.unlinkSync(inbox);
    fs.mkdirSync(inbox);
    fs.symlinkSync(path.join(outside, "planted.txt"), path.join(inbox, "linked.txt"));
    await dropFile("linked.txt", "linked text\n");
    const linked = path.join(docs, "linked 2.txt");
    check(await exists(linked) && fs.readFileSync(linked, "utf8") === "linked text\n", "a file dropped under a dangling link's name is among the documents, whole");
    check(!fs.existsSync(path.join(outside, "planted.txt")), "nothing dropped lands where a dangling link leads");
    check(fs.lstatSync(path.join(inbox, "linked.txt")).isSymbolicLink(), "the planted link is left as it was");
    fs.unlinkSync(path.join(inbox, "linked.txt"));
    fs.rmSync(outside, { recursive: true, force: true });
    await settled(page);
    await tapLabel(page, "Close");

    // An input method's composition, marked then committed, reaches the prompt's field whole.
    await settled(page);
    await tapLabel(page, "New Folder");
    const cdp = await context.newCDPSession(page);
    await cdp.send("Input.imeSetComposition", { text: "か", selectionStart: 1, selectionEnd: 1 });
    await cdp.send("Input.imeSetComposition", { text: "かん", selectionStart: 2, selectionEnd: 2 });
    await cdp.send("Input.imeSetComposition", { text: "漢字", selectionStart: 2, selectionEnd: 2 });
    await cdp.send("Input.insertText", { text: "漢字" });
    // Typed after the commit, a letter follows the committed text (it would replace a composition
    // still marked).
    await page.keyboard.type("x");
    await settled(page);
    await tapLabel(page, "OK");
    check(await exists(path.join(docs, "漢字x")), "composed text reaches the field whole and committed (folder 漢字x made)");

    // Renaming from the list: dropped.txt's row's info button ("More Info", level with its name)
    // opens its page, whose "Rename File" asks for the new name in a prompt that holds the old
    // one; Return answers it and the list comes back.
    await settled(page);
    await tapLabel(page, "More Info", { near: "dropped" });
    check(await titleIs(page, "Info"), "a row's info button opens the document's page");
    await settled(page);
    await lookAt(page, "a document's info page", app);
    // The page's "Open In..." offers the document to the browser as a download.
    const offered = page.waitForEvent("download", { timeout: kWait }).catch(() => null);
    await tapLabel(page, "Open In...");
    const download = await offered;
    const downloadedText = download ? fs.readFileSync(await download.path(), "utf8") : null;
    check(download && download.suggestedFilename() === "dropped.txt" && downloadedText === "dropped text\n",
          `"Open In..." offers the document to the browser as a download, whole (${download && download.suggestedFilename()})`);
    await settled(page);
    await tapLabel(page, "Rename File");
    await settled(page);
    await lookAt(page, "the rename prompt", app);
    for (let k = 0; k < "dropped".length; ++k) await page.keyboard.press("Backspace");
    await page.keyboard.type("renamed");
    await page.keyboard.press("Enter");
    const renamed = path.join(docs, "renamed.txt");
    check(await exists(renamed) && !fs.existsSync(dropped) && fs.readFileSync(renamed, "utf8") === "dropped text\n",
          "the page's Rename renames the document on disk, its bytes kept");
    check(await titleIs(page, "Documents"), "the list comes back after the rename");

    // Left open and untouched while the program launches again for another layout (below), the
    // document keeps its bytes and its date.
    await settled(page);
    await tapLabel(page, "renamed");
    check(await titleIs(page, "renamed"), "the renamed document opens from its row");
    const renamedBefore = fs.statSync(renamed).mtimeMs;

    // A phone-wide tab: the application launched again for the phone, the same picture as the
    // headless host's phone launch over the same folder.
    await page.setViewportSize({ width: 375, height: 667 });
    await until(() => page.evaluate(() => document.getElementById("screen").width === 375));
    await settled(page);
    const phone = snapshot(docs, 375, 667, ["--phone"]);
    const phoneSimilarity = await canvasSimilarity(page, phone);
    check(phoneSimilarity >= 0.99, `a phone-wide tab shows the phone layout (SSIM ${phoneSimilarity.toFixed(4)} ≥ 0.99)`);
    await lookAt(page, "the phone's open document", app);
    check(fs.readFileSync(renamed, "utf8") === "dropped text\n" && fs.statSync(renamed).mtimeMs === renamedBefore &&
          !fs.existsSync(path.join(docs, "._1_renamed.txt")),
          "a document left open untouched through the relaunch keeps its bytes, its date and no new version");

    // A second tab at /screen2 is the second screen: it connects beside the window's tab, which
    // keeps the window and its input.
    const second = await context.newPage();
    await second.setViewportSize({ width: 800, height: 600 });
    await second.goto(new URL("screen2", app.url).href, { timeout: kWait });
    check(await until(() => second.evaluate(() => document.getElementById("status").textContent === "")),
          "a tab at /screen2 gets the second screen's socket");
    await page.bringToFront();
    await tapLabel(page, "Projects");
    check(await titleIs(page, "Projects"), "the window's tab keeps the window beside the second screen");

    // A message past the bound closes the socket that sent it (with "message too big", or dropped
    // while the page is still sending).
    const closeCode = await page.evaluate(() => new Promise((resolve) => {
      const socket = new WebSocket("ws://" + location.host + "/socket");
      socket.onopen = () => socket.send(new Uint8Array(25 * 1024 * 1024));
      socket.onclose = (event) => resolve(event.code);
      setTimeout(() => resolve(-1), 15000);
    }));
    check(closeCode === 1009 || closeCode === 1006, `a message past the bound closes its socket (close code ${closeCode})`);

    // The tab reloaded (its socket was taken over above) shows the same window, as it was left.
    await page.reload({ timeout: kWait });
    check(await titleIs(page, "Projects"), "a reconnected tab shows the same window (its title as left)");

    await context.close();
    const status = await stopApp(app);
    check(status === 0, `SIGTERM ends the program with status 0 (got ${status})`);
    app = null;

    // With --user: the right password gets the page and the socket, a wrong one neither.
    const secret = path.join(work, "password");
    fs.writeFileSync(secret, "s3cret\n", { mode: 0o600 });
    app = await startApp([docs, "--user", "ann", "--password-file", secret]);
    check(await upgradeStatus(app.url, {}) === 401, "an upgrade without the sign-in is refused (401)");
    check(await upgradeStatus(app.url, { Origin: "http://evil.example" }) === 401, "an upgrade from another page without sign-in is refused");
    for (const [password, wanted] of [["wrong", false], ["s3cret", true]]) {
      const signed = await browser.newContext({ httpCredentials: { username: "ann", password }, viewport: { width: 1024, height: 768 } });
      const tab = await signed.newPage();
      const response = await tab.goto(app.url, { timeout: kWait });
      const gotTitle = await until(() => tab.evaluate(() => window.tessaryTitle === "Documents").catch(() => false), wanted ? kWait : 2000);
      check(wanted ? response.status() === 200 && gotTitle : response.status() === 401 && !gotTitle,
            `with --user, password "${password}" ${wanted ? "gets" : "gets neither"} the page and the socket (status ${response.status()})`);
      await signed.close();
    }
    await stopApp(app);
    app = null;
  }
  if (process.env.TSR_BROWSER_SCENARIOS !== "shell")
    await runEditorScenarios({ browser, check, until, tap, tapLabel, tapWords, framesLabelled, settled, startApp, stopApp, work, snapshot,
                               canvasSimilarity, lookAt, docsPicture });
} catch (error) {
  check(false, "scenario ran to its end: " + (error && error.stack ? error.stack : error));
} finally {
  if (app) {
    const err = app.stderr();
    await stopApp(app);
    if (failures.length && err) console.log("program's standard error:\n" + err);
  }
  await browser.close();
  // TSR_BROWSER_KEEP=1 leaves the run's folder for a look after a failure.
  if (process.env.TSR_BROWSER_KEEP) console.log("kept " + work);
  else fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failures.length ? 1 : 0);
