#!/usr/bin/env python3
"""Prints the names tool's HTML dice sheets as a browser does and reads the
pages back.

  html_print_test.py TOOL RACE_FILE

The sheets of every built-in race and of RACE_FILE go through headless
Chromium's print to PDF on A4 and on Letter; pdftotext reads each page.
Every row of every table (from the tool's TSV sheet of the same races) is
on some page as one line of its cells; each race begins a page; a table
that fits a page is on one page whole; a longer one has its header row on
every page it runs over.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

# The rows of a table that the page keeps on one page (the sheet's own
# figure, kRowsOnAPage).
ROWS_ON_A_PAGE = 40

PAPERS = {"a4": (595, 842), "letter": (612, 792)}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(args, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        fail(" ".join(args[:3]) + " ...: " + result.stderr[-2000:])
    return result.stdout


def flat(text):
    """Text with every run of blanks and line ends one blank."""
    return " ".join(text.split())


def print_pdf(html, pdf, profile):
    args = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--user-data-dir=" + profile,
            "--no-pdf-header-footer", "--print-to-pdf=" + pdf]
    # Chromium's sandbox refuses to run as root.
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    run(args + ["file://" + html], timeout=120)


def pages_of(pdf):
    info = run(["pdfinfo", pdf])
    count = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+)", info, re.M)
    pages = [run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), pdf, "-"])
             for n in range(1, count + 1)]
    return pages, (round(float(size.group(1))), round(float(size.group(2))))


def main():
    tool, race_file = sys.argv[1], sys.argv[2]
    for program in ("chromium", "pdftotext", "pdfinfo"):
        if shutil.which(program) is None:
            fail(program + " is missing; scripts/setup test installs it")
    env = dict(os.environ)
    with tempfile.TemporaryDirectory() as tmp:
        env["XDG_CONFIG_HOME"] = tmp  # no races of the user's
        common = ["--tables", "all", "--races", race_file]
        page = run([tool] + common + ["-f", "html"], env=env)
        tsv = run([tool] + common + ["-f", "tsv"], env=env).splitlines()[1:]
        listed = run([tool, "--list", "--races", race_file], env=env)
        race_count = len(listed.splitlines())

        # The tables in order, each with its die and rows.
        tables = []
        for line in tsv:
            table, die, rolls, text, meaning = line.split("\t")
            if not tables or tables[-1]["title"] != table:
                tables.append({"title": table, "die": die, "rows": []})
            tables[-1]["rows"].append(
                flat(" ".join(c for c in (rolls or "none", text, meaning) if c)))

        for paper, size in PAPERS.items():
            # The paper is the printer's: the page sets none, so the
            # browser's print settings choose it, as here.
            html = os.path.join(tmp, paper + ".html")
            with open(html, "w", encoding="utf-8") as out:
                out.write(page.replace(
                    "</head>", "<style>@page { size: %s; }</style></head>" % paper, 1))
            pdf = os.path.join(tmp, paper + ".pdf")
            print_pdf(html, pdf, os.path.join(tmp, "profile-" + paper))
            pages, page_size = pages_of(pdf)
            if page_size != size:
                fail("%s: pages of %s points" % (paper, page_size))
            flat_pages = [flat(p) for p in pages]

            # Each race's heading opens a page.
            firsts = [p.strip().splitlines()[0].strip() if p.strip() else ""
                      for p in pages]
            headings = [f for f in firsts if f.endswith(" names")]
            if len(headings) != race_count:
                fail("%s: %d pages open with a race's heading, not %d: %s"
                     % (paper, len(headings), race_count, headings))

            for table in tables:
                found = [[i for i, p in enumerate(flat_pages) if row in p]
                         for row in table["rows"]]
                for row, on in zip(table["rows"], found):
                    if not on:
                        fail("%s: %s: no page holds the row '%s'"
                             % (paper, table["title"], row))
                # The heading's page, or the race's for the pattern table.
                heading = table["title"] + " (" + table["die"] + ")"
                start = next((i for i, p in enumerate(flat_pages)
                              if heading in p), None)
                if start is None:
                    start = min(found[0])
                first = start
                # A short text may be on other pages too: each row's page
                # is the first from the table's on.
                last = max(min([n for n in on if n >= first] or [first])
                           for on in found)
                if len(table["rows"]) <= ROWS_ON_A_PAGE:
                    split = [row for row, on in zip(table["rows"], found)
                             if first not in on]
                    if split:
                        fail("%s: %s fits a page but runs over to the next "
                             "(first row not on its heading's page: '%s')"
                             % (paper, table["title"], split[0]))
                    continue
                header = table["die"] + " "
                for n in range(first, last + 1):
                    lines = [flat(l) for l in pages[n].splitlines()]
                    if not any(l.startswith(header) and len(l.split()) <= 4
                               for l in lines):
                        fail("%s: %s runs over page %d without its header "
                             "row" % (paper, table["title"], n + 1))
            print("%s: %d pages, %d tables, every row found"
                  % (paper, len(pages), len(tables)))


if __name__ == "__main__":
    main()
