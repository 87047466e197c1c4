#!/usr/bin/python3
"""The peer folder's `.doc` words over the files read, as printed and with the fields whose results
LibreOffice's reference pages took from its own conversion given those pages' values.

usage: bench/wp_peer_field_words.py OURS [--peer DIR]

OURS is a folder of our PDFs as bench/wp_peer_pages.py --work leaves them (OURS/doc/SOURCE/NAME.pdf).
The stored reference PDFs were made by LibreOffice from a copy of each file named `in.doc` on the
day of their making (2027-01-02), and LibreOffice works a FILENAME or DATE field
out again when it prints: its pages show "in.doc", the copy's path, and that day. Ours prints the
result the document holds for each field (the name the file was last saved as, the date stored),
as a document shows it. No program given the file under its own name on another day prints the
reference's words there, so those words are a floor of the measure, not a fault of either side.

The table below lists, per file, the words of those fields on each side (found by a multiset
difference of the two PDFs' words, each one checked in the pages' text: every instance stands where a
field's result stands). With them, OURS's words in those fields are replaced by the reference's,
and the pooled similarity (bench/wp_peer_pages.py's: the share both hold of the larger count, summed
over the files read) is printed both ways. A file OURS has no PDF of (refused with a cause) is not
read, as in that script.
"""
import argparse
import collections
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wp_peer_pages  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# SOURCE/NAME: (the reference's words of the fields, ours), each word with how often it stands there.
CONVERSION_FIELDS = {
    "poi/AIOOB-Tap.doc": ({"in.doc": 5}, {"AD": 5, "BNBA": 5, "Bezwaar": 5, "v": 5, "2.0_08072007.doc": 5}),
    "poi/o_kurs.doc": ({"/tmp/t5/C/lo-doc/oab/in.doc": 7},
                       {"курсовой": 7, "D:\\Nastya\\Work\\Положения\\о": 7, "работе.doc": 7}),
    "poi/ob_is.doc": ({"/tmp/t5/C/lo-doc/oab/in.doc": 30},
                      {"D:\\Nastya\\Work\\Положения\\об": 30, "исследовательском": 30, "проекте.doc": 30}),
    "poi/Fuzzed.doc": ({"in.doc": 8, "1/2/2027": 8}, {"Office": 8, "Open": 8, "XML": 8, "sample.doc": 8, "4/26/2006": 8}),
    "poi/test-fields.doc": ({"in.doc": 1, "02/01/2027": 1}, {"Document1": 1}),
    "poi/TestSectionDictionary.doc": ({"in.doc": 2, "02/01/27": 1}, {"Document1": 2, "12/09/03": 1}),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("ours")
    parser.add_argument("--peer", default=os.path.join(os.path.dirname(ROOT), "shared", "peer"))
    args = parser.parse_args()
    shared = larger = shared_given = larger_given = files = 0
    for reference in sorted(glob.glob(os.path.join(args.peer, "libreoffice", "doc", "*", "*.lo.pdf"))):
        source, name = reference.split(os.sep)[-2], os.path.basename(reference)[:-len(".lo.pdf")]
        mine = os.path.join(args.ours, "doc", source, name + ".pdf")
        if not os.path.exists(mine):
            continue
        files += 1
        theirs, ours = wp_peer_pages.words_of(reference), wp_peer_pages.words_of(mine)
        shared += sum((theirs & ours).values())
        larger += max(sum(theirs.values()), sum(ours.values()))
        fields = CONVERSION_FIELDS.get(source + "/" + name)
        if fields:
            printed = collections.Counter(fields[1])
            missing = printed - ours
            if missing:
                sys.exit("%s/%s: our PDF lacks the field words %s" % (source, name, dict(missing)))
            ours = ours - printed + collections.Counter(fields[0])
        shared_given += sum((theirs & ours).values())
        larger_given += max(sum(theirs.values()), sum(ours.values()))
    print("doc: %d files read; words as printed %.4f; with LibreOffice's conversion fields given its values %.4f"
          % (files, shared / larger, shared_given / larger_given))


if __name__ == "__main__":
    main()
