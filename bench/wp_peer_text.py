#!/usr/bin/python3
"""Compares `tessary cat` of the documents in the shared peer folder with LibreOffice's text of them.

usage: bench/wp_peer_text.py [--tessary PATH] [--peer DIR] [--jobs N] [--only TEXT] [--files]
                             [--timeout S] [--cat]

Every .docx and .doc of PEER/files (../shared/peer beside the repository by default) that has
LibreOffice 7.4's text export beside it (PEER/libreoffice/KIND/SOURCE/NAME.lo.txt) is converted
with `tessary convert FILE OUT.txt` (build/release by default), whose text is written as
LibreOffice's export writes it (list labels, a cell a line), or read with `tessary cat` (--cat:
the paragraphs' text alone). Printed per kind, pooled over its files, and per file with --files
(the files that differ most first):
- text: the words of LibreOffice's text that ours holds too, counted as multisets, over
  LibreOffice's (goals 0.998 for .docx, 0.995 for .doc);
- the same with tracked deletions and hidden text set apart: LibreOffice's export prints both,
  which ours leaves out by design (LibreOffice's own PDF leaves hidden text out too), so the words
  of the file's w:delText and of its runs w:vanish hides (the run's own, its character style's or
  its paragraph style's; a .doc's as LibreOffice's .docx of it holds them) are taken out of
  LibreOffice's side first;
- extra: the words of ours that LibreOffice's text does not hold, over ours.
A file `cat` refuses or fails on counts as no words of ours; the figures are given with and without
the refused files. Words are runs of letters and digits, lower-cased. Not run by CI.
"""
import argparse
import collections
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORD = re.compile(r"\w+", re.UNICODE)
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def words_of(text):
    return collections.Counter(w.lower() for w in WORD.findall(text))


def shared(theirs, ours):
    return sum(min(n, ours[w]) for w, n in theirs.items())


def on(properties, name):
    """Whether the run or paragraph properties turn the toggle on (None where they do not say)."""
    element = properties.find(W + name) if properties is not None else None
    if element is None:
        return None
    return element.get(W + "val", "true").lower() not in ("0", "false", "off")


def hidden_styles(archive, etree):
    """Each style id of the package whose run properties, through its bases, hide its text."""
    try:
        root = etree.fromstring(archive.read("word/styles.xml"))
    except KeyError:
        return set()
    own, base = {}, {}
    for style in root.iter(W + "style"):
        key = style.get(W + "styleId")
        own[key] = on(style.find(W + "rPr"), "vanish")
        based = style.find(W + "basedOn")
        base[key] = based.get(W + "val") if based is not None else None
    hidden = set()
    for key in own:
        seen, at = set(), key
        while at is not None and at not in seen:
            seen.add(at)
            if own.get(at) is not None:
                if own[at]:
                    hidden.add(key)
                break
            at = base.get(at)
    return hidden


def set_apart_words(package):
    """The words of the package's tracked deletions and of its hidden text (w:vanish, the run's own,
    else its character style's, else its paragraph style's), in every part that holds text: both
    are in LibreOffice's text export and left out of ours by design."""
    try:
        from lxml import etree
    except ImportError:
        sys.exit("python3-lxml is needed to read the tracked deletions and hidden text")
    words = collections.Counter()
    try:
        with zipfile.ZipFile(package) as archive:
            hidden = hidden_styles(archive, etree)
            for name in archive.namelist():
                if not (name.startswith("word/") and name.endswith(".xml")) or name == "word/styles.xml":
                    continue
                root = etree.fromstring(archive.read(name))
                for deletion in root.iter(W + "del"):
                    words += words_of("".join(t.text or "" for t in deletion.iter(W + "delText")))
                for paragraph in root.iter(W + "p"):
                    style = paragraph.find(W + "pPr/" + W + "pStyle")
                    paragraph_hidden = style is not None and style.get(W + "val") in hidden
                    for run in paragraph.iter(W + "r"):
                        properties = run.find(W + "rPr")
                        shown = on(properties, "vanish")
                        if shown is None:
                            character = properties.find(W + "rStyle") if properties is not None else None
                            shown = (character is not None and character.get(W + "val") in hidden) or paragraph_hidden
                        if shown:
                            words += words_of("".join(t.text or "" for t in run.iter(W + "t")))
    except (zipfile.BadZipFile, KeyError, ValueError, etree.XMLSyntaxError):
        pass
    return words


def doc_set_apart_words(path, work):
    """A .doc's tracked deletions and hidden text, read from LibreOffice's .docx of it."""
    folder = tempfile.mkdtemp(dir=work)
    try:
        local = os.path.join(folder, "in.doc")
        shutil.copyfile(path, local)
        subprocess.run(["soffice", "--headless", "--norestore", "-env:UserInstallation=file://" + folder + "/profile",
                        "--convert-to", "docx:MS Word 2007 XML", "--outdir", folder, local],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
        converted = os.path.join(folder, "in.docx")
        return set_apart_words(converted) if os.path.exists(converted) else collections.Counter()
    except subprocess.TimeoutExpired:
        return collections.Counter()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def our_text(args, work, path):
    """Our text of the file, None where the program refuses it or fails."""
    if args.cat:
        command, out = [args.tessary, "cat", path], None
    else:
        out = tempfile.mktemp(suffix=".txt", dir=work)
        command = [args.tessary, "convert", path, out]
    try:
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=args.timeout)
        if done.returncode != 0:
            return None
        if out is None:
            return done.stdout.decode("utf-8", "replace")
        with open(out, encoding="utf-8", errors="replace") as f:
            return f.read()
    except (subprocess.TimeoutExpired, OSError):
        return None
    finally:
        if out and os.path.exists(out):
            os.remove(out)


def measure(args, work, path, kind, reference):
    theirs = words_of(open(reference, encoding="utf-8", errors="replace").read())
    text = our_text(args, work, path)
    refused = text is None
    ours = words_of(text) if not refused else collections.Counter()
    if kind == "docx":
        apart = set_apart_words(path)
    else:
        # Only a .doc whose LibreOffice text holds words ours lacks can hold what is set apart.
        apart = doc_set_apart_words(path, work) if not refused and shared(theirs, ours) < sum(theirs.values()) \
            else collections.Counter()
    without = theirs - apart
    return {
        "path": path, "refused": refused, "theirs": sum(theirs.values()), "shared": shared(theirs, ours),
        "theirs_kept": sum(without.values()), "shared_kept": shared(without, ours), "ours": sum(ours.values()),
        "extra": sum(ours.values()) - shared(ours, theirs),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tessary", default=os.path.join(ROOT, "build", "release", "cli", "tessary"))
    parser.add_argument("--peer", default=os.path.join(ROOT, "..", "shared", "peer"))
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--only")
    parser.add_argument("--files", action="store_true")
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--cat", action="store_true")
    args = parser.parse_args()
    if not os.path.exists(args.tessary):
        sys.exit("no program at %s (give --tessary)" % args.tessary)
    with tempfile.TemporaryDirectory() as work:
        for kind in ("docx", "doc"):
            jobs = []
            for path in sorted(glob.glob(os.path.join(args.peer, "files", kind, "*", "*"))):
                if not path.lower().endswith("." + kind) or (args.only and args.only not in path):
                    continue
                source, name = path.split(os.sep)[-2:]
                reference = os.path.join(args.peer, "libreoffice", kind, source, name + ".lo.txt")
                if os.path.exists(reference):
                    jobs.append((path, reference))
            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                rows = list(pool.map(lambda job: measure(args, work, job[0], kind, job[1]), jobs))
            if not rows:
                continue

            def pooled(selected, kept):
                theirs = sum(r["theirs_kept" if kept else "theirs"] for r in selected)
                found = sum(r["shared_kept" if kept else "shared"] for r in selected)
                return found / theirs if theirs else 1.0

            read = [r for r in rows if not r["refused"]]
            ours = sum(r["ours"] for r in rows)
            print("%-5s %s %d files (%d refused): text %.4f, deletions and hidden text apart %.4f; the files read %.4f, %.4f; "
                  "extra %.4f" % (kind, "cat" if args.cat else ".txt", len(rows), len(rows) - len(read), pooled(rows, False), pooled(rows, True),
                                  pooled(read, False), pooled(read, True),
                                  sum(r["extra"] for r in rows) / ours if ours else 0.0))
            if args.files:
                for r in sorted(rows, key=lambda r: -(r["theirs_kept"] - r["shared_kept"]))[:40]:
                    print("  %6d of %6d missed (%6d with them apart), %5d extra%s  %s" % (
                        r["theirs"] - r["shared"], r["theirs"], r["theirs_kept"] - r["shared_kept"], r["extra"],
                        " refused" if r["refused"] else "", os.path.relpath(r["path"], args.peer)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
