#!/usr/bin/env python3
"""Writes the manual page dovovozuzu(6) from the README, so the two say the same.

    packaging/manpage.py README.md --version V --date YYYY-MM-DD [--output FILE]

The page takes from the README: its first paragraph (DESCRIPTION, and the NAME line from that
paragraph's first sentence), the table of the "Options" section (OPTIONS, one entry a row) and
the paragraphs after it (from the sentence that begins "Exit status:" on, EXIT STATUS), and the
section "Where progress is stored" (FILES). A README without these is an error, not a thinner
page.
"""
import argparse
import re
import sys

OPTIONS_HEADING = "Options"
FILES_HEADING = "Where progress is stored"
EXIT_STATUS = "Exit status:"


class ReadmeError(Exception):
    pass


def sections(lines):
    """The README's second-level sections, by heading, and what stands before the first."""
    found = {"": []}
    current = ""
    for line in lines:
        if line.startswith("## "):
            current = line[3:].strip()
            found[current] = []
        else:
            found[current].append(line)
    return found


def paragraphs(lines):
    """Runs of non-blank lines joined by spaces; tables, headings, pictures and code blocks
    are not prose and are left out."""
    result, current, fenced = [], [], False
    for line in lines + [""]:
        if line.startswith("```"):
            fenced = not fenced
            continue
        stripped = line.strip()
        if fenced or stripped.startswith(("|", "#", "![")):
            stripped = ""
        if stripped:
            current.append(stripped)
        elif current:
            result.append(" ".join(current))
            current = []
    return result


def table_rows(lines):
    """The cells of each body row of the first Markdown table in `lines`."""
    rows, seen_table = [], False
    for line in lines:
        if not line.startswith("|"):
            if seen_table:
                break
            continue
        seen_table = True
        # A pipe inside a cell is written \| in Markdown.
        cells = [c.strip().replace("\\|", "|") for c in re.split(r"(?<!\\)\|", line.strip())[1:-1]]
        if all(re.fullmatch(r":?-+:?", c) for c in cells):
            continue
        rows.append(cells)
    if len(rows) < 2:
        raise ReadmeError("the Options section has no table of options")
    return rows[1:]  # the first row names the columns


def escape(text):
    """Plain text as roff reads it verbatim."""
    return text.replace("\\", "\\e")


def code(text):
    """A code span: bold, its hyphens real minus signs (what one types)."""
    return "\\fB" + escape(text).replace("-", "\\-") + "\\fR"


def inline(text):
    """Markdown's inline marks in roff: code spans bold, links as their text."""
    out, pos = [], 0
    for match in re.finditer(r"`([^`]+)`|\[([^\]]+)\]\([^)]*\)", text):
        out.append(escape(text[pos:match.start()]))
        out.append(code(match.group(1)) if match.group(1) is not None else inline(match.group(2)))
        pos = match.end()
    out.append(escape(text[pos:]))
    return "".join(out)


def option_tag(cell):
    """The option cell as a tag: option names and literal values bold, the words that stand for
    a value (FILE, N, WxH: any with a capital) italic, what lies between the code spans plain."""
    out, pos = [], 0
    for match in re.finditer(r"`([^`]+)`", cell):
        out.append(escape(cell[pos:match.start()]))
        words = []
        for word in match.group(1).split(" "):
            escaped = escape(word).replace("-", "\\-")
            font = "I" if re.search(r"[A-Z]", word) and not word.startswith("-") else "B"
            words.append("\\f" + font + escaped + "\\fR")
        out.append(" ".join(words))
        pos = match.end()
    out.append(escape(cell[pos:]))
    return "".join(out)


def line(text):
    """A text line that roff cannot take for a request."""
    return "\\&" + text if text.startswith((".", "'")) else text


def first_sentence(paragraph):
    sentence = re.split(r"(?<=\.)\s", paragraph, maxsplit=1)[0].rstrip(".")
    return sentence[:1].lower() + sentence[1:]


def manpage(readme, version, date):
    parts = sections(readme.splitlines())
    intro = paragraphs(parts[""])
    if not intro:
        raise ReadmeError("no paragraph under the title")
    for heading in (OPTIONS_HEADING, FILES_HEADING):
        if heading not in parts:
            raise ReadmeError('no section "## ' + heading + '"')
    options = parts[OPTIONS_HEADING]
    table_start = next(i for i, l in enumerate(options + ["|"]) if l.startswith("|"))
    rows = table_rows(options)
    after_table = paragraphs([l for l in options[table_start:] if not l.startswith("|")])

    out = [
        '.TH DOVOVOZUZU 6 "%s" "dovovozuzu %s" "Games"' % (date, version),
        ".SH NAME",
        "dovovozuzu \\- " + escape(first_sentence(intro[0])),
        ".SH SYNOPSIS",
        ".B dovovozuzu",
        "[\\fIoptions\\fR]",
        ".SH DESCRIPTION",
        line(inline(intro[0])),
        ".SH OPTIONS",
    ]
    for cells in rows:
        if len(cells) < 2:
            raise ReadmeError("an options row without its meaning: | " + " | ".join(cells) + " |")
        out += [".TP", line(option_tag(cells[0])), line(inline(cells[1]))]
    exit_status = []
    for paragraph in after_table:
        before, found, rest = paragraph.partition(EXIT_STATUS)
        if found:
            if before.strip():
                out += [".PP", line(inline(before.strip()))]
            exit_status.append(rest.strip())
        elif exit_status:
            exit_status.append(paragraph)
        else:
            out += [".PP", line(inline(paragraph))]
    if exit_status:
        out.append(".SH EXIT STATUS")
        for paragraph in exit_status:
            out += [".PP", line(inline(paragraph[:1].upper() + paragraph[1:]))]
    out.append(".SH FILES")
    for paragraph in paragraphs(parts[FILES_HEADING]):
        out += [".PP", line(inline(paragraph))]
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("readme")
    parser.add_argument("--version", required=True)
    parser.add_argument("--date", required=True)
    parser.add_argument("--output", help="the page's file (default: standard output)")
    args = parser.parse_args()
    try:
        with open(args.readme, encoding="utf-8") as f:
            page = manpage(f.read(), args.version, args.date)
    except (OSError, ReadmeError) as e:
        print("manpage: %s: %s" % (args.readme, e), file=sys.stderr)
        return 1
    if args.output:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(page)
    else:
        sys.stdout.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
