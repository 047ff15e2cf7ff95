#!/usr/bin/env python3
"""The layering check on small trees made for each case: what it lets through and what it names."""

import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

FLOORS = """\
# lowest first
low: src/low
mid: src/mid src/side
high: src/high
top: src/high/inner
"""

# A tree that keeps the floors: includes beside the file, through an include folder, down a
# floor, between the two folders of one floor, and of a library outside the tree.
CLEAN = {
    'src/low/a.h': '#pragma once\n#include <vector>\n',
    'src/low/a.cpp': '#include "a.h"\n',
    'src/mid/m.h': '#pragma once\n#include "a.h"\n',
    'src/mid/m.cpp': '#include "m.h"\n#include "../side/s.h"\n',
    'src/side/s.h': '#pragma once\n#include "m.h"\n',
    'src/high/h.cpp': '#include "m.h"\n#include "lib.h"\n',
    'src/high/inner/i.cpp': '#include "../h.h"\n#include "a.h"\n',
    'src/high/h.h': '#pragma once\n',
}


class CheckLayersTest(unittest.TestCase):
    def run_check(self, changes, floors=FLOORS):
        """Runs the check on CLEAN with the files of `changes` added or replaced: (status, lines)."""
        with tempfile.TemporaryDirectory() as root, tempfile.TemporaryDirectory() as lib:
            files = dict(CLEAN)
            files.update(changes)
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), 'w') as f:
                    f.write(text)
            with open(os.path.join(lib, 'lib.h'), 'w') as f:
                f.write('#pragma once\n')
            with open(os.path.join(root, 'floors.txt'), 'w') as f:
                f.write(floors)
            # Every unit sees the low, mid and high folders and the library; src/side has no unit.
            flags = f'-I{root}/src/low -Isrc/mid -I {lib}'
            commands = [{'directory': root, 'file': path,
                         'command': f'c++ {flags} -I{root}/src/high -c {path}'}
                        for path in files if path.endswith('.cpp')]
            with open(os.path.join(root, 'cc.json'), 'w') as f:
                json.dump(commands, f)
            out = io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
                status = check_layers.main(['check_layers.py', root, os.path.join(root, 'floors.txt'),
                                            os.path.join(root, 'cc.json')])
            return status, out.getvalue().splitlines()

    def test_a_tree_that_keeps_its_floors_passes(self):
        status, lines = self.run_check({})
        self.assertEqual(status, 0, lines)
        self.assertEqual(lines, ['check_layers: 8 files on 4 floors, 0 faults'])

    def test_each_fault_is_named_with_its_file_and_line(self):
        cases = [
            # An include folder leads up a floor, from a header and from a unit.
            ({'src/low/a.h': '#pragma once\n\n#include "m.h"\n'},
             'src/low/a.h:3: includes src/mid/m.h of floor 2 (mid) above its own floor 1 (low)'),
            ({'src/mid/m.cpp': '#include "m.h"\n#include "h.h"\n'},
             'src/mid/m.cpp:2: includes src/high/h.h of floor 3 (high) above its own floor 2 (mid)'),
            # A path beside the file leads up two floors.
            ({'src/low/a.cpp': '#include "a.h"\n#include "../high/h.h"\n'},
             'src/low/a.cpp:2: includes src/high/h.h of floor 3 (high) above its own floor 1 (low)'),
            # A folder inside another is its own floor: the outer one may not include it.
            ({'src/high/h.h': '#pragma once\n#include "inner/i.h"\n', 'src/high/inner/i.h': ''},
             'src/high/h.h:2: includes src/high/inner/i.h of floor 4 (top) above its own floor 3 (high)'),
            # A file on no floor, and an include found nowhere.
            ({'src/stray/x.cpp': '#include "a.h"\n'},
             'src/stray/x.cpp: on no floor'),
            ({'src/low/a.cpp': '#include "a.h"\n#  include "gone.h"\n'},
             'src/low/a.cpp:2: includes "gone.h", found nowhere'),
        ]
        for changes, expected in cases:
            with self.subTest(changes=changes):
                status, lines = self.run_check(changes)
                self.assertEqual(status, 1, lines)
                faults = lines[:-1]
                self.assertEqual(len(faults), 1, lines)
                self.assertTrue(faults[0].startswith(expected), lines)

    def test_includes_in_comments_or_angle_brackets_are_not_read(self):
        status, lines = self.run_check({
            'src/low/a.cpp': '#include "a.h"\n// #include "h.h"\n#include <m.h>\n'})
        self.assertEqual(status, 0, lines)

    def test_a_floors_file_that_does_not_match_the_tree_fails(self):
        cases = [
            (FLOORS + 'ghost: src/ghost\n', 'folder src/ghost of floor ghost does not exist'),
            (FLOORS + 'again: src/low\n', 'folder src/low is on two floors'),
        ]
        for floors, expected in cases:
            with self.subTest(floors=floors.splitlines()[-1]):
                status, lines = self.run_check({}, floors)
                self.assertEqual(status, 1, lines)
                self.assertTrue(any(line.endswith(expected) for line in lines), lines)
        status, lines = self.run_check({}, 'low src/low\n')
        self.assertEqual(status, 2, lines)
        self.assertIn('expected "name: folder ..."', lines[0])


if __name__ == '__main__':
    unittest.main()
