#!/usr/bin/env python3
"""Rows of tiny src/ trees for tools/check-layers: a clean one passes, each other breaks one rule and must fail
with that rule's message, naming the file and line."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "tools",
                                                            "check-layers")

# A small tree that keeps every rule: each layer includes only itself and lower ones.
CLEAN = {
    "shell/base/text.h": "#pragma once\n",
    "shell/base/text.cpp": '#include "shell/base/text.h"\n#include <cstring>\n',
    "shell/platform/window.cpp": '#include <SDL/SDL.h>\n#include "shell/base/text.h"\n',
    "match/host.h": '#pragma once\n#include "shell/base/text.h"\n',
    "match/world/players.h": '#pragma once\n#include "match/host.h"\n',
    "match/world/players.cpp": '#include "match/world/players.h"\n',
    "match/turn/step.cpp": '#include "match/world/players.h"\n',
    "render/scene.cpp": '#include <GL/gl.h>\n#include "match/turn/step.h"\n#include "shell/platform/window.h"\n',
    "render/shader/queue.cpp": '#include "render/scene.h"\n',
    "render/scene.h": "#pragma once\n",
    "match/turn/step.h": "#pragma once\n",
    "shell/platform/window.h": "#pragma once\n",
    "online/link.cpp": '#include "match/host.h"\n#include "render/scene.h"\n',
    "shell/entry/main.cpp": '#include "online/link.h"\n#include "render/scene.h"\n',
    "online/link.h": "#pragma once\n",
}

# name: (files added to the clean tree, text the finding holds, the file it names)
ROWS = {
    "include_from_a_higher_layer": (
        {"shell/base/names.cpp": '#include "shell/base/text.h"\n#include "match/world/players.h"\n'},
        'includes "match/world/players.h" of the higher layer match', "shell/base/names.cpp:2"),
    "match_sees_the_platform": (
        {"match/turn/step.cpp": '#include "match/world/players.h"\n#include "shell/platform/window.h"\n'},
        "match never sees shell/platform", "match/turn/step.cpp:2"),
    "sdl_in_the_match": (
        {"match/world/players.cpp": '#include "match/world/players.h"\n#include <SDL/SDL.h>\n'},
        "includes <SDL/SDL.h>: no SDL, GL or X11 in match", "match/world/players.cpp:2"),
    "gl_in_the_ground_floor": (
        {"shell/base/text.cpp": '#include "shell/base/text.h"\n#include <GL/gl.h>\n'},
        "includes <GL/gl.h>: no SDL, GL or X11 in shell/base", "shell/base/text.cpp:2"),
    "circle_between_modules": (
        {"render/a.h": '#pragma once\n#include "render/b.h"\n', "render/b.h": "#pragma once\n",
         "render/b.cpp": '#include "render/b.h"\n#include "render/a.h"\n'},
        "include circle between modules: render/a -> render/b -> render/a", "render/a.h:2"),
    "circle_between_sub_folders": (
        {"match/world/rules.cpp": '#include "match/turn/step.h"\n'},
        "include circle between folders: match/turn -> match/world -> match/turn", "match/"),
    "file_in_no_layer": (
        {"shell/loose.cpp": '#include "shell/base/text.h"\n'},
        "a source file in no layer", "shell/loose.cpp:1"),
    "include_not_relative_to_src": (
        {"match/turn/step.cpp": '#include "players.h"\n'},
        'includes "players.h", which is no file of src/', "match/turn/step.cpp:1"),
    "new_layer_folder_above_the_interface": (
        {"online/link.cpp": '#include "match/host.h"\n#include "gui/chat.h"\n', "gui/chat.h": "#pragma once\n"},
        'includes "gui/chat.h" of the higher layer gui', "online/link.cpp:2"),
}


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for path, text in files.items():
            full = os.path.join(src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as out:
                out.write(text)
        done = subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout.replace(src + "/", "")


class CheckLayers(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        status, out = run_check(CLEAN)
        self.assertEqual(status, 0, out)
        self.assertIn("every include keeps to the layers", out)

    def test_each_broken_rule_fails_with_its_message(self):
        for name, (changes, message, where) in ROWS.items():
            with self.subTest(name):
                status, out = run_check({**CLEAN, **changes})
                self.assertEqual(status, 1, out)
                finding = [line for line in out.splitlines() if message in line]
                self.assertEqual(len(finding), 1, out)
                self.assertIn("check-layers: " + where, finding[0])
                self.assertEqual(len(out.splitlines()), 2, "one finding and the summary: " + out)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
