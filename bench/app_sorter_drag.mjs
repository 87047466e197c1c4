// The driver of bench/app_sorter_drag_bench.py: one headless chromium, a thumbnail of a 60-slide
// deck carried down the slide editor's strip through `tessary app`, and in the same browser a
// plain page's box of 60 carried by a CSS transform with the same pointer steps.
//
//   node bench/app_sorter_drag.mjs PACKAGE_JSON TESSARY FOLDER HOME STEPS
//
// How a drag is timed: the tab's screencast (Page.startScreencast, PNG, every frame) runs; the
// pointer goes down on the thumbnail (or box), is held there for a long press (900 ms), then moves
// STEPS times by 6 points down, a move sent through the DevTools protocol every 16 ms (the
// driver waits for each to be taken before the pause), and goes up. The frames whose compositor
// timestamps lie between the first move and 200 ms after the last are the drag's; their
// frame-to-frame times are the figure. The screencast sends a frame only when the picture
// changed, so an interval longer than the steps' pace is a step whose picture came late or was
// folded into the next. The plain page is dragged before and after the app, so that a load that
// changes during the run shows. Prints one JSON object: per case the intervals in milliseconds,
// each move's time to the first frame after it, the drag's length and the frames counted; with SORTER_SHOTS=DIR the frames before and after
// each drag are kept there.
import fs from "node:fs";
import { createRequire } from "node:module";

import { nowMs, screencast, sleep, startApp, stopApp, until } from "./app_tab.mjs";

const require = createRequire(process.argv[2]);
const { chromium } = require("playwright-core");
const [, , , tessary, folder, home, stepsText] = process.argv;
const steps = Number(stepsText);
const kStep = 6, kPace = 16, kHold = 900;

// Presses at (x, y), holds, moves down in steps and lifts; answers the drag's frame intervals.
async function dragTimed(page, x, y, name) {
  const cast = await screencast(page);
  try {
    await until(() => cast.frames.length > 0);
    await sleep(500);
    const shots = process.env.SORTER_SHOTS;
    if (shots) fs.writeFileSync(`${shots}/${name}-before.png`, cast.frames[cast.frames.length - 1].png);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await sleep(kHold);
    const from = nowMs();
    const sent = [];
    for (let k = 1; k <= steps; ++k) {
      sent.push(nowMs());
      await page.mouse.move(x, y + kStep * k);
      await sleep(kPace);
    }
    const to = nowMs();
    await sleep(200);
    const during = cast.frames.filter((f) => f.at >= from && f.at <= to + 200);
    await page.mouse.up();
    await sleep(800);
    if (shots) {
      if (during.length) fs.writeFileSync(`${shots}/${name}-during.png`, during[during.length >> 1].png);
      fs.writeFileSync(`${shots}/${name}-after.png`, cast.frames[cast.frames.length - 1].png);
    }
    const intervals = [];
    for (let i = 1; i < during.length; ++i) intervals.push(during[i].at - during[i - 1].at);
    // Each move to the first frame after it: how far the picture lags the pointer.
    const lags = sent.map((t) => { const f = during.find((g) => g.at >= t); return f ? f.at - t : null; })
      .filter((v) => v !== null);
    return { intervals, lags, dragMs: to - from, frames: during.length };
  } finally {
    await cast.stop().catch(() => {});
    await cast.session.detach().catch(() => {});
  }
}

// 60 boxes the size of the strip's thumbnails in a column on the left, as the strip lays them,
// one carried by a transform that follows the pointer.
async function plainDrag(browser, name) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
  await page.setContent(`<!doctype html><body style="margin:0;background:#eee;overflow:hidden">
    <div id="strip" style="position:absolute;left:0;top:60px;width:163px;height:708px;overflow:hidden"></div>
    <script>
      const strip = document.getElementById("strip");
      for (let i = 0; i < 60; ++i) {
        const b = document.createElement("div");
        b.style.cssText = "position:absolute;left:24px;width:120px;height:68px;background:#fff;" +
          "border:1px solid #888;box-shadow:2px 2px 4px #0006;font:12px sans-serif";
        b.style.top = (10 + i * 84) + "px";
        b.textContent = "Slide " + (i + 1);
        strip.appendChild(b);
      }
      let held = null, x0 = 0, y0 = 0;
      strip.addEventListener("pointerdown", (e) => {
        held = e.target.closest("#strip > div"); x0 = e.clientX; y0 = e.clientY;
        if (held) { held.style.opacity = 0.6; held.style.zIndex = 1; }
      });
      addEventListener("pointermove", (e) => {
        if (held) held.style.transform = "translate(" + (e.clientX - x0) + "px," + (e.clientY - y0) + "px)";
      });
      addEventListener("pointerup", () => { if (held) { held.style.opacity = 1; held.style.transform = ""; held = null; } });
    </script></body>`);
  const result = await dragTimed(page, 84, 60 + 10 + 84 + 34, name);
  await page.close();
  return result;
}

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true,
                                        args: ["--no-sandbox", "--disable-gpu"] });
const app = await startApp(tessary, folder, home);
const results = {};
try {
  results.plain = await plainDrag(browser, "plain");
  const page = await browser.newPage({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
  const titleIs = (title) => until(() => page.evaluate((t) => window.tessaryTitle === t, title));
  // The smallest view of that name: a slide's thumbnail in the strip rather than the slide.
  const find = async (label) => {
    let frames = [];
    await until(async () => (frames = await page.evaluate((w) => window.tessaryFind(w), label)).length > 0);
    if (!frames.length) throw new Error(`nothing on show reads "${label}"`);
    return frames.reduce((a, b) => (a.w * a.h <= b.w * b.h ? a : b));
  };
  await page.goto(app.url);
  if (!await titleIs("Documents")) throw new Error("no document list");
  await sleep(1500);
  const row = await find("Sorter");
  await page.mouse.click(row.x + row.w / 2, row.y + row.h / 2);
  if (!await titleIs("Sorter")) throw new Error("the deck did not open");
  await sleep(3000);
  // Slide 2's thumbnail, carried down the strip from its middle.
  const thumb = await find("Slide 2");
  results.thumbnail = thumb;
  results.sorter = await dragTimed(page, thumb.x + thumb.w / 2, thumb.y + thumb.h / 2, "sorter");
  await page.close();
  results.plainAfter = await plainDrag(browser, "plain-after");
  console.log(JSON.stringify(results));
} finally {
  await browser.close();
  stopApp(app);
}
