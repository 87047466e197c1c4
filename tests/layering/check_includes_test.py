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

    def test_the_repository_keeps_its_rules(self):
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        self.assertEqual(check_includes.check(root, check_includes.RULES), [])


if __name__ == "__main__":
    unittest.main()
