#!/usr/bin/env python3
"""The include check on small trees: what it must refuse, and a tree it must let pass."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_includes  # noqa: E402


def tree(files):
    root = tempfile.TemporaryDirectory()
    for rel, text in files.items():
        path = os.path.join(root.name, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    return root


CLEAN = {
    "src/data/tables/loby_info.hpp": "#include <cstdint>\n",
    "src/core/money.hpp": '#include "data/tables/loby_info.hpp"\n#include "card.hpp"\n',
    "src/engine/node.hpp": '#include "core/money.hpp"\n#include <SDL.h>\n',
    "src/lobby/loby_manager.cpp": '#include "lobby/loby_manager.hpp"\n#include "shop/item_store.hpp"\n',
    "src/services/online_lobby.cpp": '#include "lobby/loby_manager.hpp"\n',
    "server/src/storage.cpp": '#include "storage.hpp"\n#include "core/money.hpp"\n',
}


class IncludeCheck(unittest.TestCase):
    def test_a_tree_that_keeps_the_layers_passes(self):
        with tree(CLEAN) as root:
            self.assertEqual(check_includes.check(root), [])

    def test_each_include_against_the_layers_is_named_with_its_line(self):
        cases = [
            # (file, text, the problem's beginning)
            ("src/data/tables/loby_info.hpp", '#include <array>\n#include "core/money.hpp"\n',
             "src/data/tables/loby_info.hpp:2: data/tables may not include core/money.hpp"),
            ("src/core/jokbo.cpp", '#include "engine/log.hpp"\n', "src/core/jokbo.cpp:1: core may not include"),
            ("src/lobby/ui_loby.cpp", '  #  include "table/game_manager.hpp"\n', "src/lobby/ui_loby.cpp:1: lobby may not"),
            ("src/data/game_data.hpp", '#include "lobby/lobby_rules.hpp"\n', "src/data/game_data.hpp:1: data may not"),
            ("server/src/http_server.cpp", '#include "engine/http.hpp"\n', "server/src/http_server.cpp:1: server"),
        ]
        for rel, text, problem in cases:
            with self.subTest(rel=rel), tree({**CLEAN, rel: text}) as root:
                problems = check_includes.check(root)
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(problem), problems[0])

    def test_a_folder_without_a_place_in_the_layers_is_refused(self):
        with tree({**CLEAN, "src/widgets/button.hpp": "\n"}) as root:
            problems = check_includes.check(root)
            self.assertEqual(len(problems), 1, problems)
            self.assertIn("src/widgets/", problems[0])


if __name__ == "__main__":
    unittest.main()
