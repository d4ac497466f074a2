#!/usr/bin/env python3
"""Writes the manual page dovovozuzu(6) from the README, so the two say the same.

    packaging/manpage.py README.md --version V --date YYYY-MM-DD [--output FILE]

The page takes from the README: its first paragraph (DESCRIPTION, and the NAME line from that
paragraph's first sentence), the first table of the "Options" section (OPTIONS, one entry a
row) and what follows it there, paragraphs, lists and further tables (from the sentence that
begins "Exit status:" on, EXIT STATUS), and the section "Where progress is stored" (FILES). A
README without these is an error, not a thinner page.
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


def blocks(lines):
    """The prose of `lines` as blocks: ("text", paragraph), ("item", list item) and ("table",
    body rows, each a list of cells). Headings, pictures and code blocks are left out."""
    result, kind, current, fenced = [], None, [], False

    def close():
        nonlocal kind, current
        if current:
            result.append((kind, table_body(current) if kind == "table" else " ".join(current)))
        kind, current = None, []

    for line in lines + [""]:
        stripped = line.strip()
        if stripped.startswith("```"):
            fenced = not fenced
            close()
        elif fenced or not stripped or stripped.startswith(("#", "![")):
            close()
        elif stripped.startswith("|"):
            if kind != "table":
                close()
                kind = "table"
            current.append(stripped)
        elif re.match(r"[-*] ", stripped):
            close()
            kind = "item"
            current.append(stripped[2:].strip())
        else:
            if kind == "table":
                close()
            kind = kind or "text"
            current.append(stripped)  # a paragraph's or a list item's next line
    return result


def table_body(lines):
    """The cells of each row of a Markdown table but its first, which names the columns."""
    rows = []
    for line in lines:
        # A pipe inside a cell is written \| in Markdown.
        cells = [c.strip().replace("\\|", "|") for c in re.split(r"(?<!\\)\|", line)[1:-1]]
        if not all(re.fullmatch(r":?-+:?", c) for c in cells):
            rows.append(cells)
    return rows[1:]


def option_rows(readme):
    """The rows of the options table, and the blocks of the Options section after it."""
    options = blocks(sections(readme.splitlines()).get(OPTIONS_HEADING, []))
    tables = [i for i, (kind, _) in enumerate(options) if kind == "table"]
    if not tables or not options[tables[0]][1]:
        raise ReadmeError("the Options section has no table of options")
    return options[tables[0]][1], options[tables[0] + 1:]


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


def roff(block):
    """A block of prose as roff: a paragraph, a list item, or a table's rows as tagged
    paragraphs (the first cell the tag)."""
    kind, content = block
    if kind == "text":
        return [".PP", line(inline(content))]
    if kind == "item":
        return [".IP \\(bu 2", line(inline(content))]
    out = []
    for cells in content:
        out += [".TP", line(inline(cells[0])), line(inline("; ".join(cells[1:])))]
    return out


def manpage(readme, version, date):
    parts = sections(readme.splitlines())
    intro = [text for kind, text in blocks(parts[""]) if kind == "text"]
    if not intro:
        raise ReadmeError("no paragraph under the title")
    for heading in (OPTIONS_HEADING, FILES_HEADING):
        if heading not in parts:
            raise ReadmeError('no section "## ' + heading + '"')
    rows, after_table = option_rows(readme)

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
    # The exit statuses are a section of their own from the sentence that begins them on.
    exit_status = []
    for kind, content in after_table:
        before, found, rest = content.partition(EXIT_STATUS) if kind == "text" else ("", "", "")
        if found:
            if before.strip():
                out += roff(("text", before.strip()))
            exit_status.append(("text", rest.strip()[:1].upper() + rest.strip()[1:]))
        elif exit_status:
            exit_status.append((kind, content))
        else:
            out += roff((kind, content))
    if exit_status:
        out.append(".SH EXIT STATUS")
        for block in exit_status:
            out += roff(block)
    out.append(".SH FILES")
    for block in blocks(parts[FILES_HEADING]):
        out += roff(block)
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
