#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the user guides (docs/*.md) as HTML pages for the Windows packages,
which have no Markdown viewer: one page per guide beside a copy of the
pictures, the links between the guides pointing at the pages.

    guides_to_html.py DOCS_FOLDER OUT_FOLDER
"""
import pathlib
import re
import shutil
import sys

import markdown
from markdown.extensions.toc import slugify_unicode

GUIDES = {"guia-ca.md": "ca", "guia-es.md": "es", "guide-en.md": "en"}


def page(title: str, language: str, body: str) -> str:
    return (
        "<!DOCTYPE html>\n"
        f'<html lang="{language}">\n<head>\n<meta charset="utf-8">\n'
        f"<title>{title}</title>\n"
        "<style>body{font-family:sans-serif;max-width:48em;margin:auto;padding:1em;"
        "line-height:1.4}img{max-width:100%}code,pre{background:#eee}"
        "table{border-collapse:collapse}td,th{border:1px solid #999;padding:.2em .5em}"
        "</style>\n</head>\n<body>\n"
        f"{body}\n</body>\n</html>\n"
    )


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    docs, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for name, language in GUIDES.items():
        text = (docs / name).read_text(encoding="utf-8")
        # Links to another guide, with or without an anchor, go to its page.
        for other in GUIDES:
            text = re.sub(rf"\]\({re.escape(other)}(#[^)]*)?\)",
                          lambda m, o=other: f"]({o[:-3]}.html{m.group(1) or ''})", text)
        # Headings get the anchors the guides' links use (accents kept).
        body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"],
                                 extension_configs={"toc": {"slugify": slugify_unicode}})
        title = next(line[2:].strip() for line in text.splitlines() if line.startswith("# "))
        (out / (name[:-3] + ".html")).write_text(page(title, language, body), encoding="utf-8")
    shutil.copytree(docs / "images", out / "images", dirs_exist_ok=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
