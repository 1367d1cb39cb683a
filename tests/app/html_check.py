"""Reads tallisk-count's HTML page with Python's html.parser and checks that it is well formed
and self-contained: a doctype, every element closed in order, no script, nothing fetched (no
src, no href, no url() in the style). Prints each table row's cells, tab-separated, as the page
shows them (character references read), one row per line, then "svg N" for the chart's bars.
Exits 1 with the reason on standard error when the page is not right."""

import html.parser
import sys

VOID = {"meta", "link", "br", "hr", "img", "input", "wbr", "source", "area", "base", "col"}


class Checker(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.doctype = False
        self.row = None
        self.cell = None
        self.rows = []
        self.bars = 0
        self.errors = []

    def handle_decl(self, decl):
        self.doctype = self.doctype or decl.lower() == "doctype html"

    def handle_starttag(self, tag, attrs):
        if tag == "script":
            self.errors.append("a script")
        for name, value in attrs:
            if name in ("src", "href") or name.startswith("on"):
                self.errors.append(f"<{tag} {name}>")
            if value and "url(" in value:
                self.errors.append(f"url() in <{tag}>")
        if tag == "rect":
            self.bars += 1
        if tag == "tr":
            self.row = []
        if tag in ("td", "th"):
            self.cell = ""
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.errors.append(f"</{tag}> closes {self.stack[-1] if self.stack else 'nothing'}")
            return
        self.stack.pop()
        if tag in ("td", "th") and self.row is not None:
            self.row.append(self.cell)
            self.cell = None
        if tag == "tr":
            self.rows.append(self.row)
            self.row = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        if self.stack and self.stack[-1] == "style" and "url(" in data:
            self.errors.append("url() in the style")


def main():
    with open(sys.argv[1], "rb") as page:
        text = page.read().decode("utf-8")  # strict: the page is UTF-8
    checker = Checker()
    checker.feed(text)
    checker.close()
    if not checker.doctype:
        checker.errors.append("no doctype")
    if checker.stack:
        checker.errors.append("left open: " + " ".join(checker.stack))
    if checker.errors:
        print("\n".join(checker.errors), file=sys.stderr)
        sys.exit(1)
    for row in checker.rows:
        print("\t".join(row))
    print(f"svg {checker.bars}")


main()
