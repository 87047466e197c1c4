// The split shell benchmark's peer: headless Chromium (through playwright-core from
// tests/browser) shows an HTML page of the same two columns as the tablet shell (a 320-point
// browser column of ROWS rows, a 1-point gap, the detail area with its bar), and STEPS times
// re-lays it out, alternately turning the page (1024 x 768 and 768 x 1024) and collapsing or
// restoring the column in landscape, each time forcing the layout and taking a screenshot.
// usage: node bench/split_shell_peer.mjs FOLDER STEPS ROWS [CHROMIUM]
import { createRequire } from "module";
import { writeFileSync } from "fs";
import { dirname, join } from "path";
import { fileURLToPath } from "url";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "..", "tests", "browser", "package.json"));
const { chromium } = require("playwright-core");

const [folder, stepsText, rowsText, executable] = process.argv.slice(2);
const steps = Number(stepsText), rows = Number(rowsText);
let list = "";
for (let i = 1; i <= rows; ++i) list += `<li>Report ${i}<small>Excel document</small></li>`;
const page = join(folder, "split.html");
writeFileSync(page, `<!doctype html><html><head><style>
body{margin:0;background:#555;font:17px 'Liberation Sans',sans-serif;overflow:hidden}
#master{position:absolute;top:0;bottom:0;left:0;width:320px;background:#fff;overflow:hidden}
#detail{position:absolute;top:0;bottom:0;left:321px;right:0;background:#fff}
.bar{height:44px;background:#e6e6e6;text-align:center;line-height:44px;font-weight:bold}
ul{list-style:none;margin:0;padding:0}li{height:43px;border-bottom:1px solid #ccc;padding-left:50px}
small{display:block;color:#888;font-size:12px}
body.portrait #master{left:-320px}body.portrait #detail{left:0}
body.full #master{width:0}body.full #detail{left:1px}
</style></head><body><div id="master"><div class="bar">Documents</div><ul>${list}</ul></div>
<div id="detail"><div class="bar">open</div></div></body></html>`);

const browser = await chromium.launch({ executablePath: executable || "/usr/bin/chromium", args: ["--no-sandbox"] });
const tab = await browser.newPage({ viewport: { width: 1024, height: 768 } });
await tab.goto("file://" + page);
let landscape = true, full = false;
for (let step = 0; step < steps; ++step) {
  if (landscape && step % 3 === 0) {
    full = !full;
    await tab.evaluate((f) => { document.body.classList.toggle("full", f); return document.body.offsetWidth; }, full);
  } else {
    landscape = !landscape;
    await tab.setViewportSize(landscape ? { width: 1024, height: 768 } : { width: 768, height: 1024 });
    await tab.evaluate((l) => { document.body.classList.toggle("portrait", !l); return document.body.offsetWidth; },
                       landscape);
  }
  await tab.screenshot();
}
await browser.close();
