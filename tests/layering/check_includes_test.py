#!/usr/bin/env python3
"""The include checker on small trees: what it reports and what it lets through."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

RULE = ("a reaches c only through a/probe.cpp", ["a/"], ["c/"], {"a/probe.cpp": "it reads c itself"})


class CheckIncludesTest(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return root

    def test_reports_what_the_rules_forbid(self):
        cases = [
            ("an allowed include", {"a/x.cpp": '#include "b/y.h"\n', "a/probe.cpp": '#include "c/z.h"\n'}, []),
            ("a forbidden include, with its line",
             {"a/x.cpp": '// about x\n#include "c/z.h"\n', "a/probe.cpp": '#include "c/z.h"\n'},
             ["a/x.cpp:2: includes c/z.h"]),
            ("a header as well as a source", {"a/x.h": '#  include "c/deep/z.h"\n', "a/probe.cpp": '#include "c/z.h"\n'},
             ["a/x.h:1: includes c/deep/z.h"]),
            ("a system include is not a folder of the tree",
             {"a/x.cpp": "#include <c/z.h>\n", "a/probe.cpp": '#include "c/z.h"\n'}, []),
            ("a file let off that no longer needs it", {"a/probe.cpp": '#include "b/y.h"\n'},
             ["a/probe.cpp: let off the rule"]),
            ("a folder outside the rule", {"b/x.cpp": '#include "c/z.h"\n', "a/probe.cpp": '#include "c/z.h"\n'}, []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                problems = check_includes.check(self.tree(files), [RULE])
                self.assertEqual(len(problems), len(expected), problems)
                for problem, start in zip(sorted(problems), sorted(expected)):
                    self.assertTrue(problem.startswith(start), problem)

    def test_layers_let_includes_go_down_only(self):
        layers = [
            ("base", ["base/"], []),
            ("kit", ["ui/kit."], ["base"]),
            ("models", ["models/"], ["kit", "base"]),
            ("shell", ["ui/"], ["models", "kit", "base"]),
        ]
        shared = {"ui/config.h": "build values"}
        cases = [
            ("down one and two layers", {"models/m.cpp": '#include "ui/kit.h"\n#include "base/b.h"\n'}, []),
            ("up from the bottom", {"base/b.cpp": '#include "models/m.h"\n'},
             ["base/b.cpp:1: includes models/m.h: the base layer may not include the models layer"]),
            ("a file of the narrower prefix is of its own layer",
             {"ui/kit.cpp": '#include "ui/shell.h"\n', "ui/shell.cpp": '#include "ui/kit.h"\n'},
             ["ui/kit.cpp:1: includes ui/shell.h: the kit layer may not include the shell layer"]),
            ("a shared header from a layer below it", {"models/m.cpp": '#include "ui/config.h"\n'}, []),
            ("a header of no layer", {"base/b.cpp": '#include "gtest/gtest.h"\n'}, []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                self.assertEqual(check_includes.check_layers(self.tree(files), layers, shared), expected)

    def test_a_layer_let_include_a_higher_header_only_while_it_needs_it(self):
        layers = [("base", ["base/"], []), ("top", ["top/"], ["base"])]
        let_off = {"base": {"top/widget.h": "a widget base draws with", "top/kit/": "the kit's choosers"}}
        cases = [
            ("each entry in use: a header and a folder",
             {"base/a.cpp": '#include "top/widget.h"\n', "base/b.cpp": '#include "top/kit/c.h"\n'}, []),
            ("a higher header the list does not name",
             {"base/a.cpp": '#include "top/widget.h"\n#include "top/other.h"\n',
              "base/b.cpp": '#include "top/kit/c.h"\n'},
             ["base/a.cpp:2: includes top/other.h: the base layer may not include the top layer"]),
            ("an entry no file needs any more", {"base/a.cpp": '#include "top/widget.h"\n'},
             ["top/kit/: let the base layer include it, but none of its files does: take it off the list"]),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                self.assertEqual(check_includes.check_layers(self.tree(files), layers, {}, let_off), expected)

    def test_the_repository_keeps_its_rules(self):
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        self.assertEqual(check_includes.check(root, check_includes.RULES), [])
        self.assertEqual(
            check_includes.check_layers(root, check_includes.LAYERS, check_includes.SHARED_HEADERS,
                                        check_includes.LAYER_HEADERS), [])


if __name__ == "__main__":
    unittest.main()
