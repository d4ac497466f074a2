#!/usr/bin/env python3
"""The manual page made from the README: man renders it without a warning, and each row of the
options table reads in the rendered page as it reads in the README.

    tests/packaging/manpage_test.py SOURCE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else "."
sys.path.insert(0, os.path.join(SOURCE_DIR, "packaging"))
import manpage  # noqa: E402

# Rows whose marks roff would take for its own: a pipe written \|, a backslash, a meaning that
# starts with a dot or an apostrophe, several options in one cell, a link; after the table, a
# second one, a list and the exit statuses.
TRICKY_README = r"""# Game

A game about trucks. It has a second sentence.

## Options

`game [options]`:

| Option | Meaning |
|---|---|
| `--ads fill\|nofill` | whether ads fill |
| `--root DIR` | a folder such as `C:\games` or `\\server\share` |
| `--dot` | .hidden files are read too |
| `--tick` | 'quoted' at the start |
| `--fullscreen`, `--window WxH` | fullscreen or that size (default 1280x720) |
| `--docs` | see [the guide](docs/guide.md) |

A value may follow after `=`.

| Key | Action |
|---|---|
| `P`, `Escape` | pause |

- a list item
  on two lines
- another

Exit status: 0 when it ran, 2 for a usage error.

## Where progress is stored

In `progress.db` under `$XDG_DATA_HOME/game`.
"""


def plain(markdown):
    """What a reader sees of a Markdown cell: no code marks, links as their text."""
    text = markdown.replace("\\|", "|")
    text = re.sub(r"\[([^\]]+)\]\([^)]*\)", r"\1", text)
    return text.replace("`", "")


def render(page):
    """The page as man shows it (no hyphenation, no justification, one line a paragraph),
    and what it warned about."""
    with tempfile.NamedTemporaryFile("w", suffix=".6", delete=False) as f:
        f.write(page)
    try:
        warnings = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", f.name],
                                  capture_output=True, text=True, check=True).stderr
        shown = subprocess.run(["man", "--no-hyphenation", "--no-justification", "-l", f.name],
                               capture_output=True, text=True, check=True,
                               env=dict(os.environ, MANWIDTH="4000", MAN_KEEP_FORMATTING="")).stdout
    finally:
        os.unlink(f.name)
    return " ".join(shown.split()), warnings


class ManualPageTest(unittest.TestCase):
    def check_readme(self, readme):
        rows, _ = manpage.option_rows(readme)
        shown, warnings = render(manpage.manpage(readme, "1.2.3", "2027-01-02"))
        self.assertEqual(warnings, "")
        for option, meaning in (cells[:2] for cells in rows):
            self.assertIn(" ".join(plain(option).split()) + " " + " ".join(plain(meaning).split()),
                          shown)
        return shown

    def test_every_option_of_the_readme(self):
        with open(os.path.join(SOURCE_DIR, "README.md"), encoding="utf-8") as f:
            shown = self.check_readme(f.read())
        self.assertIn("EXIT STATUS", shown)

    def test_marks_roff_would_read_as_its_own(self):
        shown = self.check_readme(TRICKY_README)
        self.assertIn("NAME game", shown.replace("dovovozuzu", "game"))
        # What follows the options table keeps its shape: a table, a list, the exit statuses.
        self.assertIn("after =. P, Escape pause • a list item on two lines • another EXIT STATUS "
                      "0 when it ran, 2 for a usage error.", shown)
        self.assertIn("FILES In progress.db under $XDG_DATA_HOME/game.", shown)

    def test_a_readme_without_a_part_of_the_page(self):
        cases = {
            "no paragraph under the title": "# Game\n\n## Options\n",
            'no section "## Options"': TRICKY_README.replace("## Options", "## Choices"),
            "the Options section has no table of options": re.sub(r"(?m)^\|.*\n", "", TRICKY_README),
            'no section "## Where progress is stored"': TRICKY_README.replace("## Where", "## How"),
        }
        for why, readme in cases.items():
            with self.subTest(why):
                with self.assertRaisesRegex(manpage.ReadmeError, re.escape(why)):
                    manpage.manpage(readme, "1.2.3", "2027-01-02")


if __name__ == "__main__":
    unittest.main()
