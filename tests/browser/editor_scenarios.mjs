// The four editors in the tab, as a person uses them, each saved file read back by an
// independent reader (tests/browser/documents.py: openpyxl, python-docx, one LibreOffice session)
// or by its bytes: a workbook gets a formula typed into B2, bold from the toolbar, a sorted column
// and a frozen first row; a document gets a sentence typed after a tap, a double-tapped word made
// italic from the format bar, a word deleted with tracking on and a table from the insert chooser;
// a slide show gets a slide from the new-slide chooser with a title typed into its placeholder,
// its first slide picked again in the strip, its rectangle dragged, the slide duplicated and the
// copy hidden from the strip's menu, and is played onto a second tab (the second screen), stepped
// by the arrow keys on both past the hidden copy and ended by Escape; a text file gets typed text
// and a word found and typed over.
// A phone-wide tab saves a formula from the phone's layout. Nothing is lost on the way: a show
// saved without edits reads back as it was, and every saved document's kept version is its
// original bytes. Run by app_scenarios.mjs in its chromium.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const documentsScript = path.join(here, "documents.py");
const python = fs.existsSync("/usr/bin/python3") ? "/usr/bin/python3" : "python3";

// Rows of the tablet's and the phone's document list: 44 points high under a 22-point section
// header, the documents newest first (their times set here; the user guide, copied in at the
// first launch with these settings, and each document saved since go above them).
const kListOrder = ["Twin.pptx", "Show.pptx", "Notes.txt", "Letter.docx", "Budget.xlsx", "Phone.xlsx"];

export async function runEditorScenarios(t) {
  const { browser, check, until, tap, tapLabel, tapWords, framesLabelled, startApp, stopApp, work } = t;
  const settled = (page) => t.settled(page, 2500);
  const folder = path.join(work, "Editors");
  fs.mkdirSync(folder, { recursive: true });
  const made = spawnSync(python, [documentsScript, "make", folder], { encoding: "utf8", timeout: 60000 });
  if (made.status !== 0) {
    check(false, "the editors' documents are made: " + made.stderr);
    return;
  }
  const now = Date.now() / 1000;
  kListOrder.forEach((name, k) => fs.utimesSync(path.join(folder, name), now - 60 * (k + 1), now - 60 * (k + 1)));
  const originals = Object.fromEntries(kListOrder.map((name) => [name, fs.readFileSync(path.join(folder, name))]));
  const screenshot = t.docsPicture;
  // Each screen visited looked at as a person would (app_scenarios.mjs's lookAt).
  const look = (page, screen) => t.lookAt(page, screen, app);

  const pixelAt = (page, x, y) => page.evaluate(([x, y]) =>
    Array.from(document.getElementById("screen").getContext("2d").getImageData(x, y, 1, 1).data.slice(0, 3)), [x, y]);
  // How many pixels of the canvas's rectangle are markedly blue (a review bubble's colour).
  const blueIn = (page, x, y, w, h) => page.evaluate(([x, y, w, h]) => {
    const d = document.getElementById("screen").getContext("2d").getImageData(x, y, w, h).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i + 2] > 150 && d[i + 2] > d[i] + 60) ++n;
    return n;
  }, [x, y, w, h]);
  const titleIs = (page, title) => until(() => page.evaluate((w) => window.tessaryTitle === w, title));
  // A finger drawn from right to left across the bar that shows the words, level with them: a
  // paging strip turns to its next page.
  const swipeAlong = async (page, label) => {
    const [frame] = await framesLabelled(page, label);
    if (!frame) throw new Error(`nothing on show reads "${label}"`);
    const y = frame.y + frame.h / 2;
    const width = page.viewportSize().width;
    await page.mouse.move(width * 0.8, y);
    await page.mouse.down();
    for (let k = 1; k <= 12; ++k) await page.mouse.move(width * (0.8 - 0.65 * k / 12), y);
    await page.mouse.up();
    await settled(page);
  };
  const typing = (page) => until(() => page.evaluate(() => window.tessaryTextInput === true));
  // The editor's Close, then the alert's Save; the list comes back once the document is written.
  const closeSaving = async (page) => {
    await settled(page);
    await tapLabel(page, "Close");
    await settled(page);
    await look(page, "the close question");
    await tapLabel(page, "Save");
    return titleIs(page, "Documents");
  };
  // The slide editor's own Save, then its Close: no question once saved.
  const saveThenClose = async (page) => {
    await tapLabel(page, "Save");
    await settled(page);
    await tapLabel(page, "Close");
    return titleIs(page, "Documents");
  };
  // A document's row shows its name without the extension; a saved one moves to the list's top.
  const open = async (page, name) => {
    await settled(page);
    await tapLabel(page, path.parse(name).name);
    const opened = await titleIs(page, path.parse(name).name);
    if (!opened) console.log("the tab's title: " + (await page.evaluate(() => window.tessaryTitle)));
    await settled(page);
    await look(page, `${name} opened`);
    return opened;
  };

  let letterPicture = null;
  let slideEdges = [0, 1];
  let app = await startApp([folder]);
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(app.url, { timeout: 15000 });
    check(await titleIs(page, "Documents"), "the editors' folder is listed");
    await settled(page);

    // The workbook: its toolbar's pictures named in words (Bold, Freeze Panes, Sort); the formula
    // bar's field ("Formula") right of the name box; the cells by their references, the headers
    // as "Column C" and "Row 2".
    check(await open(page, "Budget.xlsx"), "a tapped workbook opens in the sheet editor");
    await tapLabel(page, "B2");
    await tapLabel(page, "Formula");
    check(await typing(page), "a tap on the formula bar gives it the keys");
    await page.keyboard.type("=SUM(A1:A3)");
    await page.keyboard.press("Enter");
    await tapLabel(page, "B2");
    await tapLabel(page, "Bold");
    await tapLabel(page, "Column C");
    // Sort, freeze and the alignment and border controls lie on the format bar's second page.
    await swipeAlong(page, "Bold");
    await tapLabel(page, "Sort");
    await settled(page);
    await look(page, "the sort popover");
    await tapLabel(page, "Sort");  // the sort popover's button, over the bar's
    await tapLabel(page, "Row 2");  // the rows above it freeze
    await tapLabel(page, "Freeze Panes");
    await settled(page);
    await look(page, "the workbook edited");
    await screenshot(page, "app-spreadsheet.png");
    check(await closeSaving(page), "the workbook closes with its changes saved");

    // The document: a tap past the end of its second paragraph's line. Once the keyboard is up
    // the format bar and the ruler come down under the navigation bar and the page comes down with
    // them: the words are found again where they are drawn then.
    // Typed at once after the tap, before the caret is placed: the keys wait for it (the saved
    // document's text below holds them all).
    check(await open(page, "Letter.docx"), "a tapped document opens in the word processor");
    await tapWords(page, "Second paragraph here.", { after: 60 });
    await page.keyboard.type(" It rained.");
    check(await typing(page), "a tap in the page places the caret and gives the page the keys");
    await settled(page);
    // A stray letter after the full stop, the caret stepped back before it and the forward Delete
    // key: it goes (the saved text below has none).
    await page.keyboard.type("x");
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("Delete");
    await settled(page);
    await tapWords(page, "paragraph", { double: true });
    await settled(page);
    // With the keyboard up the format bar comes down under the navigation bar: its style
    // control's "Italic".
    await tapLabel(page, "Italic");
    await settled(page);
    await look(page, "the document edited, its format bar down");
    await screenshot(page, "app-wordprocessor.png");
    // Tracking on from the tools popover (the bar's spanner, "Tools", its "Track Changes" row,
    // that screen's switch at the row's right end); a tap on the page's first line closes the
    // popover. Then "here" double-tapped and deleted: the page makes room for the markup column
    // and shows the deletion's bubble there.
    await tapLabel(page, "Tools");
    await settled(page);
    await look(page, "the word processor's tools");
    await tapLabel(page, "Track Changes");
    await settled(page);
    await look(page, "the Track Changes page");
    await tapLabel(page, "Track Changes", { rightmost: true });
    await settled(page);
    await tapWords(page, "The quick brown fox");
    await settled(page);
    await tapWords(page, "here", { double: true });
    await settled(page);
    await page.keyboard.press("Backspace");
    await settled(page);
    check(await blueIn(page, 775, 277, 240, 20) > 500, "the page shows the tracked deletion's bubble in the markup column");
    // A tap under the last line and right of its end puts the caret at the document's end (a tap
    // below every line takes the last line at the tap's x, so one under "It rained." itself would
    // land inside it); the bar's "Insert Object", its chooser's "Tables" page and the first table
    // style ("Table style 1").
    await tapWords(page, "It rained.", { after: 60, below: 4 });
    await settled(page);
    await tapLabel(page, "Insert Object");
    await settled(page);
    await tapLabel(page, "Tables");
    await settled(page);
    await look(page, "the insert chooser's tables");
    await tapLabel(page, "Table style 1");
    await settled(page);
    check(await closeSaving(page), "the document closes with its changes saved");
    // Opened again, the saved page as the tab shows it, for the headless host's picture of the
    // same tap over the same folder (taken once the program has stopped).
    check(await open(page, "Letter.docx"), "the saved document opens again");
    // A page laid out on a loaded machine can pause the frames longer than one settling step.
    await page.waitForTimeout(700);
    await settled(page);
    letterPicture = await page.evaluate(() => document.getElementById("screen").toDataURL("image/png"));
    await tapLabel(page, "Close");
    check(await titleIs(page, "Documents"), "the document, untouched, closes without a question");

    // The slide show: the slide list's "+" ("New Slide") opens the new-slide chooser, whose
    // "Title slide" is tapped by its caption. The slide fills x 163 to 1002 of the editor.
    check(await open(page, "Show.pptx"), "a tapped presentation opens in the slide editor");
    await tapLabel(page, "New Slide");
    await settled(page);
    await look(page, "the new-slide chooser");
    await tapWords(page, "Title slide");
    await settled(page);
    await look(page, "the new slide");
    await screenshot(page, "app-presentation.png");
    // The new slide's title placeholder, double-tapped on its prompt, takes the keys; a tap on the
    // slide's empty foot ends the editing, which writes the text into the slide.
    await page.waitForTimeout(700);
    await tapWords(page, "Double tap to add title", { double: true });
    check(await typing(page), "a double tap on the new slide's title placeholder gives it the keys");
    await page.keyboard.type("Next steps");
    await settled(page);
    await page.waitForTimeout(700);
    await tapLabel(page, "Slide 2", { largest: true, at: [0.2, 0.95] });
    await settled(page);
    // Back to the first slide by its thumbnail in the strip; its blue rectangle, found by its
    // colour, tapped at its middle to select it, then dragged by (60, 30) points. A pause between
    // the two, or the drag's touch would be the tap's second.
    await tapLabel(page, "Slide 1", { smallest: true });
    await settled(page);
    slideEdges = await page.evaluate(() => {
      const d = document.getElementById("screen").getContext("2d").getImageData(0, 650, 1024, 1).data;
      const white = [];
      for (let x = 0; x < 1024; ++x) if (d[4 * x] > 250 && d[4 * x + 1] > 250 && d[4 * x + 2] > 250) white.push(x);
      return [white[0], white.at(-1) + 1];
    });
    // The leftmost and topmost pixels of the rectangle's own blue (#3465a4) on the slide, and
    // its middle.
    const shapeBox = () => page.evaluate(() => {
      const d = document.getElementById("screen").getContext("2d").getImageData(163, 330, 840, 340).data;
      let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
      for (let y = 0; y < 340; ++y)
        for (let x = 0; x < 840; ++x) {
          const i = 4 * (y * 840 + x);
          if (Math.abs(d[i] - 52) < 6 && Math.abs(d[i + 1] - 101) < 6 && Math.abs(d[i + 2] - 164) < 6) {
            left = Math.min(left, x + 163);
            top = Math.min(top, y + 330);
            right = Math.max(right, x + 164);
            bottom = Math.max(bottom, y + 331);
          }
        }
      return { corner: [left, top], middle: [Math.round((left + right) / 2), Math.round((top + bottom) / 2)] };
    });
    const shapeCorner = async () => (await shapeBox()).corner;
    // On a loaded machine the frames of the slide shown again may still be coming in when the
    // frame count has paused: wait for the rectangle itself.
    const shapeBefore = await until(async () => {
      const corner = await shapeCorner();
      return Number.isFinite(corner[0]) ? corner : null;
    }, 10000, 200) ?? [Infinity, Infinity];
    const [mx, my] = (await shapeBox()).middle;
    await tap(page, mx, my);
    await settled(page);
    await page.waitForTimeout(700);
    await page.mouse.move(mx, my);
    await page.mouse.down();
    for (let k = 1; k <= 10; ++k) {
      await page.mouse.move(mx + 6 * k, my + 3 * k);
      await page.waitForTimeout(40);
    }
    await page.mouse.up();
    await settled(page);
    let shapeAfter = await shapeCorner();
    await until(async () => {
      shapeAfter = await shapeCorner();
      return shapeAfter[0] - shapeBefore[0] === 60 && shapeAfter[1] - shapeBefore[1] === 30;
    }, 5000, 200);
    check(shapeAfter[0] - shapeBefore[0] === 60 && shapeAfter[1] - shapeBefore[1] === 30,
          `the dragged rectangle follows the finger on the slide (${shapeBefore} to ${shapeAfter})`);
    // The strip's menu (a tap on the selected thumbnail: Delete, Duplicate, Hide to its right)
    // duplicates the first slide after it; the copy's own menu hides it. The show then skips it.
    const menuOn = async (slide) => {
      await page.waitForTimeout(700);
      const thumbnail = await tapLabel(page, slide, { smallest: true });
      const y = Math.round(thumbnail.y + thumbnail.h / 2);
      await settled(page);
      // The menu's dark band above its words; a first tap that only selected the thumbnail
      // leaves the slide's grey there.
      if ((await pixelAt(page, 240, y - 14)).some((c) => c > 60)) {
        await page.waitForTimeout(700);
        await tapLabel(page, slide, { smallest: true });
        await settled(page);
      }
      const menu = await pixelAt(page, 240, y - 14);
      return menu.every((c) => c < 60);
    };
    check(await menuOn("Slide 1"), "a tap on the selected thumbnail opens the strip's menu");
    await look(page, "the slide strip's menu");
    await tapLabel(page, "Duplicate");
    await settled(page);
    check(await menuOn("Slide 2"), "the duplicate's thumbnail opens the menu");
    await tapLabel(page, "Hide");
    await settled(page);
    // A second tab at /screen2 is the second screen (16:9 at 1000 x 540: the slide 960 wide at its
    // height, centred on black). With it, "Play" asks which screen: "External screen".
    // The copy there shows slide 1's title box blue at (500, 86), the new slide white there; when
    // the show ends the screen has no window and the tab goes black.
    const screenTab = await context.newPage();
    await screenTab.setViewportSize({ width: 1000, height: 540 });
    await screenTab.goto(new URL("screen2", app.url).href, { timeout: 15000 });
    check(await until(() => screenTab.evaluate(() => document.getElementById("status").textContent === "")),
          "the second screen's tab connects");
    await page.bringToFront();
    await tapLabel(page, "Play");
    await settled(page);
    await look(page, "the show's question of screens");
    await tapLabel(page, "External screen");
    await settled(page);
    const onScreen = async (wanted) => {
      let now = null;
      await until(async () => {
        const [bar, title] = [await pixelAt(screenTab, 5, 270), await pixelAt(screenTab, 500, 86)];
        const blue = title[2] > 150 && title[2] > title[0] + 60;
        now = { bar: bar.every((c) => c < 20), slide: blue ? 1 : title.every((c) => c > 240) ? 2 : title.every((c) => c < 20) ? "black" : 0 };
        return now.bar && now.slide === wanted;
      });
      return now;
    };
    // The show from the first slide, full screen on black: slide 1's title box is blue at
    // (500, 220), the new slide is white there. The arrows step through the two slides on both
    // screens and Escape brings the editor back (its grey bar at the top).
    const showing = async (wanted) => {
      let now = null;
      await until(async () => {
        const [top, title] = [await pixelAt(page, 512, 20), await pixelAt(page, 500, 220)];
        const blue = title[2] > 150 && title[2] > title[0] + 60;
        now = { black: top.every((c) => c < 20), slide: blue ? 1 : title.every((c) => c > 240) ? 2 : 0 };
        return now.black && now.slide === wanted;
      });
      await settled(page);
      return now;
    };
    const steps = [[null, 1], ["ArrowRight", 2], ["ArrowLeft", 1], ["ArrowRight", 2]];
    const seen = [];
    for (const [key, wanted] of steps) {
      if (key) await page.keyboard.press(key);
      const now = await showing(wanted);
      const external = await onScreen(wanted);
      seen.push(`${key || "play"}: ${now.black ? "show" : "editor"}, slide ${now.slide}; second screen slide ${external.slide}`);
      check(now.black && now.slide === wanted && external.bar && external.slide === wanted,
            `the show plays slide ${wanted} full screen and on the second screen after ${key || "play"} (${seen.at(-1)})`);
    }
    await page.keyboard.press("Escape");
    // Waited for as the slides were: on a busy machine the first frame after the key can come
    // later than the settling pause, which would read the show's black as the answer. Read above
    // the bar's title: the black bar's own dark grey, not the show's black.
    let bar = null;
    const barIsBack = () => bar.every((c) => c > 20 && c < 80);
    await until(async () => {
      bar = await pixelAt(page, 512, 4);
      return barIsBack();
    });
    await settled(page);
    check(barIsBack(), `Escape ends the show: the editor's bar is back (${bar})`);
    const ended = await onScreen("black");
    check(ended.slide === "black", `the second screen's tab goes black once the show ends (${ended.slide})`);
    await screenTab.close();
    await settled(page);
    check(await saveThenClose(page), "the saved presentation closes without a question");

    // The same show saved with no edits: nothing may be lost.
    check(await open(page, "Twin.pptx"), "a second copy of the presentation opens");
    check(await saveThenClose(page), "the untouched presentation, saved, closes");

    // The text file: a tap past the end of its first line.
    check(await open(page, "Notes.txt"), "a tapped text file opens in the text editor");
    await tapWords(page, "The cat sat on the mat.", { after: 60 });
    check(await typing(page), "a tap in the text places the caret and gives it the keys");
    await page.keyboard.type(" Hello.");
    // Find from the caret (the format bar's "Find"; its popover's field takes the keys, its
    // "Search" button lies over the popover's title), then the found word typed over.
    await tapLabel(page, "Find");
    await settled(page);
    check(await typing(page), "the find popover's field takes the keys");
    await look(page, "the text editor's find popover");
    await page.keyboard.type("cat");
    await tapLabel(page, "Search");
    await settled(page);
    await page.keyboard.type("dog");
    await settled(page);
    await look(page, "the text edited");
    await screenshot(page, "app-text.png");
    await tapLabel(page, "Cancel");  // the popover's
    check(await closeSaving(page), "the text file closes with its changes saved");
    await context.close();

    // A phone-wide tab: the application launched again for the phone. The phone's sheet editor
    // puts the name box and the bar under the navigation bar.
    const phoneContext = await browser.newContext({ viewport: { width: 375, height: 667 }, deviceScaleFactor: 1 });
    const phone = await phoneContext.newPage();
    await phone.goto(app.url, { timeout: 15000 });
    check(await titleIs(phone, "Documents"), "a phone-wide tab shows the list");
    check(await open(phone, "Phone.xlsx"), "a tapped workbook opens in the phone's sheet editor");
    await tapLabel(phone, "B2");
    await tapLabel(phone, "Formula");
    check(await typing(phone), "the phone's formula bar takes the keys");
    await phone.keyboard.type("=SUM(A1:A3)");
    await phone.keyboard.press("Enter");
    await settled(phone);
    await look(phone, "the phone's workbook edited");
    await screenshot(phone, "app-phone.png");
    check(await closeSaving(phone), "the phone's workbook closes with its formula saved");
    await phoneContext.close();
  } finally {
    await stopApp(app);
    app = null;
  }

  // What the editors wrote, read by others.
  const read = spawnSync(python, [documentsScript, "read", folder], { encoding: "utf8", timeout: 180000 });
  if (read.status !== 0) {
    check(false, "the saved documents are read back: " + read.stderr);
    return;
  }
  const found = JSON.parse(read.stdout);
  const book = found["Budget.xlsx"];
  check(book.B2 === "=SUM(A1:A3)", `openpyxl reads B2's formula (${book.B2})`);
  check(book.B2bold, "openpyxl reads B2's bold font");
  check(JSON.stringify(book.C) === JSON.stringify(["apple", "fig", "pear"]), `column C is sorted (${book.C})`);
  check(JSON.stringify(book.A) === JSON.stringify([3, 1, 2]), `the unsorted column is left as it was (${book.A})`);
  check(book.freeze === "A2", `the first row is frozen (${book.freeze})`);
  check(book.officeB2 === 6 && book.cachedB2 === 6,
        `LibreOffice's recalculated B2 equals the value the grid showed (${book.officeB2}, ${book.cachedB2})`);

  // The typed sentence, its word in italic, "here." deleted while tracking and a 4 × 4 table after
  // the last paragraph.
  const letter = found["Letter.docx"];
  const typed = "Second paragraph here. It rained.";
  const wanted = ["The quick brown fox jumps over the lazy dog.", typed, ""];
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  check(same(letter.withDeleted, wanted), `python-docx reads the typed sentence, the deletion in place (${letter.withDeleted})`);
  check(letter.officeText.includes(typed), "LibreOffice's text export has the typed sentence");
  check(same(letter.italic, ["paragraph"]) && same(letter.officeItalic, ["paragraph"]),
        `python-docx and LibreOffice read the double-tapped word in italic (${letter.italic}; ${letter.officeItalic})`);
  check(same(letter.body, ["p", "p", "tbl", "p"]) && same(letter.tableCells, [[4, 4]]) && same(letter.officeTables, [[4, 4]]),
        `the chosen table follows the sentence, 4 × 4 to both readers (${letter.body}; ${JSON.stringify(letter.officeTables)})`);
  check(letter.deleted.length === 1 && letter.deleted[0].startsWith("here") && same(letter.officeChanges, ["Delete"]) &&
        letter.paragraphs[1] === typed.replace(letter.deleted[0], ""),
        `the deleted word is a tracked deletion to both readers (${letter.deleted}; ${letter.officeChanges})`);

  const slidesOf = (name) => found[name].slides;
  const sameSlide = (a, b) => a.length === b.length &&
    a.every((s, k) => Math.abs(s.x - b[k].x) <= 1 && Math.abs(s.y - b[k].y) <= 1 && s.text === b[k].text);
  const original = slidesOf("Twin.pptx");
  check(slidesOf("Show.pptx").length === 3, `LibreOffice reads the duplicate and the added slide (${slidesOf("Show.pptx").length} slides)`);
  check(JSON.stringify(found["Show.pptx"].hidden) === JSON.stringify([false, true, false]),
        `LibreOffice reads the duplicate, second, as the hidden one (${found["Show.pptx"].hidden})`);
  check(sameSlide(slidesOf("Show.pptx")[1] || [], slidesOf("Show.pptx")[0]), "the duplicate holds the first slide's title and moved rectangle");
  const added = slidesOf("Show.pptx")[2] || [];
  check(added.some((s) => s.text === "Next steps"), `LibreOffice reads the new slide's typed title (${added.map((s) => s.text)})`);
  check(original.length === 1 && original[0].length === 2 && original[0].some((s) => s.text === "Quarterly review"),
        "the untouched show, saved, keeps its slide, title and shape");
  // The rectangle moved by the drag's (60, 30) screen points in slide points (the slide's width
  // over its width on the screen), the title left where it was; within 1 point.
  const perPoint = found["Show.pptx"].width / (slideEdges[1] - slideEdges[0]);
  const moved = original[0].map((s) => s.text === "Quarterly review" ? s : { ...s, x: s.x + 60 * perPoint, y: s.y + 30 * perPoint });
  check(sameSlide(slidesOf("Show.pptx")[0], moved),
        `LibreOffice reads the dragged rectangle moved by (${(60 * perPoint).toFixed(1)}, ${(30 * perPoint).toFixed(1)}) points and the title in place (${JSON.stringify(slidesOf("Show.pptx")[0])})`);

  const notes = fs.readFileSync(path.join(folder, "Notes.txt"));
  // The text editor writes the file back as it found it: UTF-8, lines ended by LF, and the break
  // after the last line kept.
  const wantedNotes = Buffer.from("The cat sat on the mat. Hello.\nA caf\u00e9 is a dog's caf\u00e9.\n", "utf8");
  check(notes.equals(wantedNotes), `the text file's bytes are the edit in the file's own UTF-8 and line ends (${JSON.stringify(notes.toString("utf8"))})`);

  check(found["Phone.xlsx"].B2 === "=SUM(A1:A3)", `the phone's formula is saved (${found["Phone.xlsx"].B2})`);

  // The store keeps each saved document's earlier version beside it ("._1_" and its name).
  for (const name of kListOrder) {
    const kept = path.join(folder, "._1_" + name);
    check(fs.existsSync(kept) && fs.readFileSync(kept).equals(originals[name]), `the version kept of ${name} is its original bytes`);
  }

  // The headless host launched over the folder as it now is, the document's row tapped: the list
  // sorts the documents newest first, as the program will when it starts. Last, since quitting
  // with a document open saves it once more.
  if (letterPicture) {
    const listed = fs.readdirSync(folder).filter((n) => !n.startsWith(".") && fs.statSync(path.join(folder, n)).isFile())
      .sort((a, b) => fs.statSync(path.join(folder, b)).mtimeMs - fs.statSync(path.join(folder, a)).mtimeMs);
    const headless = t.snapshot(folder, 1024, 768, ["--taps", `150,${88 + 44 * listed.indexOf("Letter.docx")}`]);
    const viewer = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    await viewer.setContent('<canvas id="screen"></canvas>');
    await viewer.evaluate(async (url) => {
      const canvas = document.getElementById("screen");
      const image = new Image();
      image.src = url;
      await image.decode();
      canvas.width = image.width;
      canvas.height = image.height;
      canvas.getContext("2d").drawImage(image, 0, 0);
    }, letterPicture);
    const similarity = await t.canvasSimilarity(viewer, headless);
    if (similarity < 0.99)
      for (const [name, url] of [["tab", letterPicture], ["headless", headless]])
        fs.writeFileSync(path.join(work, `letter-${name}.png`), Buffer.from(url.split(",")[1], "base64"));
    check(similarity >= 0.99, `the saved page in the tab equals the headless host's picture (SSIM ${similarity.toFixed(4)} ≥ 0.99)`);
    await viewer.close();
  }
}
