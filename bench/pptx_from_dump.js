// Writes a slide-show package with pptxgenjs from a JSON dump of a deck's slides (made by
// bench/pptx_read_bench.py --save from LibreOffice's flat export of the deck): the yardstick of
// `tessary convert deck.ppt out.pptx`, writing the same slides, shapes, pictures, texts and notes.
//   NODE_PATH=/tmp/pptxgen/node_modules node pptx_from_dump.js DUMP.json OUT.pptx
// The dump: {"width": inches, "height": inches, "slides": [{"hidden": bool, "notes": [lines],
// "objects": [{"kind": "text" | "rect" | "roundRect" | "ellipse" | "line" | "picture" | "table",
// "x", "y", "w", "h": inches, "paragraphs": [lines], "data": "image/png;base64,…",
// "rows": [[cell text]]}]}]}.
const fs = require("fs");
const PptxGenJS = require("pptxgenjs");

const [dumpPath, out] = process.argv.slice(2);
const dump = JSON.parse(fs.readFileSync(dumpPath, "utf8"));
const pres = new PptxGenJS();
pres.defineLayout({name: "DECK", width: dump.width, height: dump.height});
pres.layout = "DECK";

const shapes = {rect: pres.ShapeType.rect, roundRect: pres.ShapeType.roundRect, ellipse: pres.ShapeType.ellipse};

function paragraphs(lines) {
    return lines.map((line) => ({text: line, options: {breakLine: true}}));
}

for (const entry of dump.slides) {
    const slide = pres.addSlide();
    if (entry.hidden) slide.hidden = true;
    for (const object of entry.objects) {
        const box = {x: object.x, y: object.y, w: object.w, h: object.h};
        switch (object.kind) {
            case "picture":
                slide.addImage(Object.assign({data: object.data}, box));
                break;
            case "table":
                slide.addTable(object.rows.map((row) => row.map((text) => ({text}))), box);
                break;
            case "line":
                slide.addShape(pres.ShapeType.line, box);
                break;
            case "text":
                slide.addText(paragraphs(object.paragraphs), box);
                break;
            default:
                slide.addText(paragraphs(object.paragraphs), Object.assign({shape: shapes[object.kind]}, box));
                break;
        }
    }
    if (entry.notes.length) slide.addNotes(entry.notes.join("\n"));
}
pres.write({outputType: "nodebuffer"}).then((buffer) => fs.writeFileSync(out, buffer));
