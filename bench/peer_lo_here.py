#!/usr/bin/python3
"""LibreOffice's PDFs, made on this machine, of the peer folder's files that have a stored one.

usage: bench/peer_lo_here.py --out DIR [--peer DIR] [--kinds docx,doc,pptx,ppt] [--only TEXT] [--jobs N]
                             [--dated] [--final] [--model-page]

Every file of PEER/files/KIND/SOURCE/NAME whose LibreOffice PDF is stored
(PEER/libreoffice/KIND/SOURCE/NAME.lo.pdf) is converted here with `soffice --headless
--convert-to pdf`, each process with a profile of its own, into OUT/KIND/SOURCE/NAME.lo.pdf: the
stored folder's layout, so that OUT can be given to bench/wp_peer_pages.py and
bench/slide_pdf_corpus.py as --references or as --candidates. Scoring these PDFs against the
stored ones gives what the reference program itself reaches on this machine (its fonts, its
date): the floor of each figure for any program here. With --dated, each conversion runs under
faketime at the creation date of the stored PDF (pdfinfo -isodates, as slide_pdf_corpus.made_at
reads it for ours), so that fields showing today's date show the stored PDF's day and only the
machine differs. Each file is converted from a copy named in.EXT (its own extension), as the
stored PDFs were: their file-name fields print "in.doc". With --final, a .docx copy has its
tracked changes settled as our pages show them (deleted text leaves the page, inserted text stays
as plain text) before LibreOffice, which draws deletions struck through, converts it: the floor
of a program that draws the document's final text, as ours does by design. With --model-page, a
.docx that names no paper (no w:pgSz) is given the word-processing model's default page, which
ours keeps by design: 8 x 12 inches, margins of 1.25 inches left and right and 1 inch top and
bottom (LibreOffice sets Letter there). A conversion that fails or takes over 300 s is listed
and leaves no PDF. Not run by CI.
"""
import argparse
import concurrent.futures
import glob
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchtools  # noqa: E402
import slide_pdf_corpus  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TIME_CAP = 300


def stored_date(pdf):
    """The creation date of a PDF as faketime takes it (UTC), or None where it gives none."""
    made = slide_pdf_corpus.made_at(pdf)
    return time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(int(made["SOURCE_DATE_EPOCH"]))) if made else None


WORD_MAIN = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


MODEL_PAGE = (b'<w:pgSz w:w="11520" w:h="17280"/><w:pgMar w:top="1440" w:right="1800" w:bottom="1440" '
              b'w:left="1800" w:header="720" w:footer="720" w:gutter="0"/>')


def with_model_page(document):
    """The main part's markup with the model's default page in its body's section properties
    where the part names no paper; as it is otherwise."""
    if b"w:pgSz" in document:
        return document
    body_end = document.rfind(b"</w:body>")
    at = document.rfind(b"<w:sectPr", 0, body_end)
    if at < 0:
        return document[:body_end] + b"<w:sectPr>" + MODEL_PAGE + b"</w:sectPr>" + document[body_end:]
    opened = document.find(b">", at)
    if document[opened - 1:opened] == b"/":
        return document[:opened - 1] + b">" + MODEL_PAGE + b"</w:sectPr>" + document[opened + 1:]
    return document[:opened + 1] + MODEL_PAGE + document[opened + 1:]


def settled_revisions(data):
    """A part's markup with its deletions removed and its insertions unwrapped; the markup as it
    is where it holds none: written again, its namespace declarations and spacing could read
    otherwise."""
    from lxml import etree
    root = etree.fromstring(data)
    settled = 0
    for tag in ("del", "moveFrom"):
        for element in list(root.iter("{%s}%s" % (WORD_MAIN, tag))):
            parent = element.getparent()
            # A deleted paragraph mark (pPr/rPr/del) keeps its paragraph, as ours does.
            if parent is not None and etree.QName(parent).localname != "rPr":
                parent.remove(element)
                settled += 1
    for tag in ("ins", "moveTo"):
        for element in list(root.iter("{%s}%s" % (WORD_MAIN, tag))):
            parent = element.getparent()
            if parent is None or etree.QName(parent).localname in ("pPr", "trPr"):
                continue
            if etree.QName(parent).localname == "rPr":
                parent.remove(element)
                continue
            at = parent.index(element)
            for child in list(element):
                parent.insert(at, child)
                at += 1
            parent.remove(element)
            settled += 1
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True) if settled else data


def copy_for_floor(source, target, final, model_page):
    """Copies a .docx with its tracked changes settled (final) and the model's page where its
    main part names no paper (model_page); every other part byte for byte."""
    import zipfile
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if final and item.filename.startswith("word/") and item.filename.endswith(".xml") and \
                    (b"w:del" in data or b"w:ins" in data or b"w:move" in data):
                data = settled_revisions(data)
            if model_page and item.filename == "word/document.xml":
                data = with_model_page(data)
            zout.writestr(item, data)


def convert(path, out, profiles, scratch, peer, dated, final=False, model_page=False):
    kind, source, name = path.split(os.sep)[-3:]
    at = stored_date(os.path.join(peer, "libreoffice", kind, source, name + ".lo.pdf")) if dated else None
    clock = ["faketime", at] if at else []
    env = dict(os.environ, TZ="UTC") if at else None
    target = os.path.join(out, kind, source, name + ".lo.pdf")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    profile = profiles.get()
    outdir = tempfile.mkdtemp(dir=scratch)
    copy = os.path.join(outdir, "in" + os.path.splitext(name)[1])
    if (final or model_page) and copy.endswith(".docx"):
        try:
            copy_for_floor(path, copy, final, model_page)
        except Exception:  # noqa: BLE001 - a package Python cannot read is LibreOffice's to read as it is
            shutil.copyfile(path, copy)
    else:
        shutil.copyfile(path, copy)
    started = time.monotonic()
    try:
        # A process of its own group, so that a conversion over its time is ended with its children.
        process = subprocess.Popen(clock + benchtools.headless_soffice(scratch, profile) +
                                   ["--convert-to", "pdf", "--outdir", outdir, copy], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
        try:
            _, stderr = process.communicate(timeout=TIME_CAP)
            failure = None
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()
            failure, stderr = "over %d s" % TIME_CAP, b""
        made = glob.glob(os.path.join(outdir, "*.pdf"))
        if failure is None and len(made) == 1:
            shutil.move(made[0], target)
        elif failure is None:
            failure = "no PDF (exit %d): %s" % (process.returncode, stderr.decode("utf-8", "replace").strip()[:100])
    finally:
        shutil.rmtree(outdir, ignore_errors=True)
        profiles.put(profile)
    return kind, source + "/" + name, time.monotonic() - started, failure


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--peer", default=os.path.join(os.path.dirname(ROOT), "shared", "peer"))
    parser.add_argument("--kinds", default="docx,doc,pptx,ppt")
    parser.add_argument("--only")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--dated", action="store_true")
    parser.add_argument("--final", action="store_true")
    parser.add_argument("--model-page", action="store_true")
    args = parser.parse_args()
    paths = []
    for kind in args.kinds.split(","):
        for path in sorted(glob.glob(os.path.join(args.peer, "files", kind, "*", "*"))):
            source, name = path.split(os.sep)[-2:]
            if os.path.exists(os.path.join(args.peer, "libreoffice", kind, source, name + ".lo.pdf")) and \
                    (not args.only or args.only in path):
                paths.append(path)
    scratch = tempfile.mkdtemp(prefix="peer_lo_here.")
    profiles = queue.Queue()
    for k in range(args.jobs):
        profiles.put("profile%d" % k)
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            rows = list(pool.map(lambda p: convert(p, args.out, profiles, scratch, args.peer, args.dated,
                                                             args.final, args.model_page), paths))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for kind, name, seconds, failure in rows:
        if failure:
            print("%-5s %-60s %s" % (kind, name[:60], failure))
    for kind in args.kinds.split(","):
        done = [r for r in rows if r[0] == kind]
        print("%-5s %d files, %d converted, %.0f s in all" % (
            kind, len(done), sum(r[3] is None for r in done), sum(r[2] for r in done)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
