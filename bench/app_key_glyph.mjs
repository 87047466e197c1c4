// The driver of bench/app_key_glyph_bench.py: one headless chromium, one tab at a time, keys sent
// through the DevTools protocol and the first frame the browser presents with the key's glyph
// found in the frames of its screencast.
//
//   node bench/app_key_glyph.mjs PACKAGE_JSON TESSARY FOLDER HOME KEYS
//
// How one key is timed: the tab's screencast (Page.startScreencast, lossless PNG, every frame) is
// running; the last frame it sent is the picture before the key. The key goes down and up by
// Input.dispatchKeyEvent, the wall clock read just before it is sent. Each frame after that is
// decoded and its pixels compared with the picture before, inside the band where the text is
// typed: the first frame with at least kNewInkPixels pixels that are dark and grey there (glyphs
// are drawn black; both carets here are blue, so a blink is no glyph) and were not before is the
// key's. Its latency is that frame's own timestamp (the compositor's, wall clock, given with the
// frame) less the key's send time: what the capture and its encoding cost comes after it. The
// same for every case, so the ratios compare like with like.
//
// The cases, in this order, in one browser: the browser's own floor, a plain <textarea> in a page
// of its own (its caret blue as ours); the word processor (Letter.docx, the caret after the first
// paragraph's full stop); a cell (Budget.xlsx, B2 typed into through the formula bar); a slide
// (Show.pptx, its title double-tapped); and the <textarea> again, so that a load that changes
// during the run shows. Prints one JSON object: the latencies of each case in milliseconds, and
// per editor the medians of where a key's time went in the tab (its wall-clock marks: the key to
// its text message going up the socket, to the tiles message arriving, to the tiles drawn on the
// canvas, and the canvas to the frame). With KEY_GLYPH_SHOTS=DIR the frames before and after the
// first two keys of each case are kept there, to see what was typed where.
import fs from "node:fs";
import { createRequire } from "node:module";
import zlib from "node:zlib";

import { nowMs, screencast, sleep, startApp, stopApp, until } from "./app_tab.mjs";

const require = createRequire(process.argv[2]);
const { chromium } = require("playwright-core");
const [, , , tessary, folder, home, keysText] = process.argv;
const keys = Number(keysText);
const kNewInkPixels = 12;

// A PNG of 8-bit RGB or RGBA rows, as the screencast sends them: width, height, channels, pixels.
function decodePNG(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at), type = buffer.toString("latin1", at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error("unexpected PNG form");
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error("unexpected PNG colour type " + data[9]);
    } else if (type === "IDAT") {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = new Uint8Array(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const o = y * stride;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[o + x - channels] : 0, b = y ? out[o - stride + x] : 0;
      const c = x >= channels && y ? out[o - stride + x - channels] : 0;
      let v = row[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[o + x] = v & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

// Whether each pixel of the band (rows y0 to y1) is ink: dark and grey.
function inkOf(picture, y0, y1) {
  const { width, channels, pixels } = picture;
  const ink = new Uint8Array(width * (y1 - y0));
  for (let y = y0; y < y1; ++y)
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * channels, r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      const high = Math.max(r, g, b), low = Math.min(r, g, b);
      ink[(y - y0) * width + x] = high < 150 && high - low < 50 ? 1 : 0;
    }
  return ink;
}

const letters = "mwnhkbdq";
async function pressKey(session, letter) {
  const code = "Key" + letter.toUpperCase();
  const vk = letter.toUpperCase().charCodeAt(0);
  const sentAt = nowMs();
  await session.send("Input.dispatchKeyEvent", { type: "keyDown", key: letter, code, text: letter,
                                                 unmodifiedText: letter, windowsVirtualKeyCode: vk });
  await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: letter, code, windowsVirtualKeyCode: vk });
  return sentAt;
}

// Types the keys one at a time into whatever has the tab's keys; answers each key's latency
// (null where no frame showed its glyph within two seconds). The band is rows y0 to y1 of the
// tab, where the glyphs land.
async function typeTimed(page, y0, y1) {
  const cast = await screencast(page);
  const latencies = [];
  const phases = [];
  try {
    await until(() => cast.frames.length > 0);
    await sleep(500);
    for (let k = 0; k < keys; ++k) {
      // Between keys a wait of its own length, so that keys fall anywhere in the frame interval.
      await sleep(120 + Math.random() * 100);
      const before = decodePNG(cast.frames[cast.frames.length - 1].png);
      const beforeInk = inkOf(before, y0, Math.min(y1, before.height));
      const from = cast.frames.length;
      const sentAt = await pressKey(cast.session, letters[k % letters.length]);
      let latency = null;
      const end = Date.now() + 2000;
      let next = from;
      while (latency === null && Date.now() < end) {
        while (next < cast.frames.length && latency === null) {
          const frame = cast.frames[next++];
          const ink = inkOf(decodePNG(frame.png), y0, Math.min(y1, before.height));
          let fresh = 0;
          for (let i = 0; i < ink.length; ++i) fresh += ink[i] & (beforeInk[i] ^ 1);
          if (fresh >= kNewInkPixels) latency = frame.at - sentAt;
        }
        if (latency === null) await sleep(5);
      }
      latencies.push(latency);
      const trace = await page.evaluate(() => window.benchTrace || null);
      if (trace && latency !== null) {
        const after = (list, t) => list.find((v) => v >= t);
        const sent = after(trace.sent, sentAt), arrived = sent && after(trace.arrived, sent);
        const drawn = arrived && after(trace.drawn, arrived);
        if (drawn) phases.push({ sent: sent - sentAt, arrived: arrived - sent, drawn: drawn - arrived,
                                 shown: sentAt + latency - drawn });
      }
      if (process.env.KEY_GLYPH_SHOTS && k < 2) {
        fs.writeFileSync(`${process.env.KEY_GLYPH_SHOTS}/${y0}-${k}-before.png`, cast.frames[from - 1].png);
        fs.writeFileSync(`${process.env.KEY_GLYPH_SHOTS}/${y0}-${k}-after.png`, cast.frames[cast.frames.length - 1].png);
      }
      // The frames before the next key's picture are no longer needed.
      cast.frames.splice(0, cast.frames.length - 1);
    }
  } finally {
    await cast.stop().catch(() => {});
    await cast.session.detach().catch(() => {});
  }
  if (phases.length) {
    const median = (key) => { const v = phases.map((p) => p[key]).sort((a, b) => a - b); return v[v.length >> 1]; };
    tracedPhases.push({ sent: median("sent"), arrived: median("arrived"), drawn: median("drawn"), shown: median("shown") });
  }
  return latencies;
}

const tracedPhases = [];

async function textareaFloor(browser) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
  await page.setContent(`<!doctype html><body style="margin:0;background:#fff">
    <textarea id="t" style="position:absolute;left:100px;top:100px;width:800px;height:300px;border:1px solid #ccc;
      font:16px sans-serif;color:#000;caret-color:#1257b1;outline:none"></textarea></body>`);
  await page.focus("#t");
  const latencies = await typeTimed(page, 100, 400);
  await page.close();
  return latencies;
}

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true,
                                        args: ["--no-sandbox", "--disable-gpu"] });
const app = await startApp(tessary, folder, home);
const results = {};
try {
  results.textarea = await textareaFloor(browser);
  const page = await browser.newPage({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
  const tap = async (x, y) => { await page.mouse.move(x, y); await page.mouse.down(); await page.mouse.up(); };
  const tapLabel = async (label) => {
    let frames = [];
    await until(async () => (frames = await page.evaluate((w) => window.tessaryFind(w), label)).length > 0);
    if (!frames.length) throw new Error(`nothing on show reads "${label}"`);
    await tap(frames[0].x + frames[0].w / 2, frames[0].y + frames[0].h / 2);
  };
  const titleIs = (title) => until(() => page.evaluate((t) => window.tessaryTitle === t, title));
  const typing = () => until(() => page.evaluate(() => window.tessaryTextInput === true));
  const open = async (name) => {
    await sleep(1500);
    await tapLabel(name);
    if (!await titleIs(name)) throw new Error(name + " did not open");
    await sleep(2500);
  };
  const close = async () => {
    await tapLabel("Close");
    await sleep(1000);
    // Typed into, the document asks whether to save: it does not.
    const frames = await page.evaluate(() => window.tessaryFind("Don't Save"));
    if (frames.length) await tapLabel("Don't Save");
    if (!await titleIs("Documents")) throw new Error("the editor did not close");
  };
  // Where a key's time goes in the tab: each typed text's message sent, each tiles message
  // arriving and drawn on the canvas, on the wall clock.
  await page.addInitScript(() => {
    const wall = () => performance.timeOrigin + performance.now();
    window.benchTrace = { sent: [], arrived: [], drawn: [] };
    const send = WebSocket.prototype.send;
    WebSocket.prototype.send = function (data) {
      if (typeof data === "string" && data.startsWith('{"t":"text"')) window.benchTrace.sent.push(wall());
      if (!this.benchWatched) {
        this.benchWatched = true;
        this.addEventListener("message", (e) => { if (typeof e.data !== "string") window.benchTrace.arrived.push(wall()); });
      }
      return send.call(this, data);
    };
    for (const name of ["putImageData", "drawImage"]) {
      const draw = CanvasRenderingContext2D.prototype[name];
      CanvasRenderingContext2D.prototype[name] = function (...args) {
        const r = draw.apply(this, args);
        window.benchTrace.drawn.push(wall());
        return r;
      };
    }
  });
  await page.goto(app.url);
  if (!await titleIs("Documents")) throw new Error("no document list");

  // The word processor: after the first paragraph's full stop (as the editor scenario taps it).
  await open("Letter");
  await tap(420, 197);
  if (!await typing()) throw new Error("no caret in the document");
  results.document = await typeTimed(page, 130, 450);
  await close();

  // A cell: B2, then the formula bar's field; the glyphs show in both.
  await open("Budget");
  await tap(156, 166);
  await sleep(300);
  await tap(640, 101);
  if (!await typing()) throw new Error("no caret in the formula bar");
  results.cell = await typeTimed(page, 80, 180);
  await page.keyboard.press("Escape");
  await close();

  // A slide: its title double-tapped.
  await open("Show");
  const [title] = await page.evaluate(() => window.tessaryFind("Quarterly review"));
  const [tx, ty] = title ? [title.x + title.w - 4, title.y + title.h / 2] : [582, 300];
  await tap(tx, ty);
  await tap(tx, ty);
  if (!await typing()) throw new Error("no caret in the slide's title");
  results.slide = await typeTimed(page, ty - 60, ty + 60);
  await page.close();

  results.textareaAfter = await textareaFloor(browser);
  results.phases = tracedPhases;
  console.log(JSON.stringify(results));
} finally {
  await browser.close();
  stopApp(app);
}
