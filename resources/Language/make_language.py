#!/usr/bin/env python3
"""Turns the text catalogue (lines "number<TAB>English text", sorted by number)
into a language file: one <string> element per number in document order, the
numbers without a text left empty so every later text keeps its number."""
import sys
from xml.sax.saxutils import escape


def read_catalogue(path):
    texts = {}
    last = -1
    with open(path, encoding='utf-8') as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            number, sep, text = line.partition('\t')
            if not sep or not number.isdigit():
                sys.exit('%s:%d: expected "number<TAB>text"' % (path, lineno))
            n = int(number)
            if n <= last:
                sys.exit('%s:%d: number %d is not above %d (keep the file sorted, one line per number)'
                         % (path, lineno, n, last))
            if not text.strip():
                sys.exit('%s:%d: text %d is empty' % (path, lineno, n))
            # "\n" in the catalogue stands for a line break of the text.
            texts[n] = text.replace('\\n', '\n')
            last = n
    return texts


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: make_language.py texts.tsv ENU.xml')
    texts = read_catalogue(sys.argv[1])
    highest = max(texts) if texts else -1
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<Language name="ENU">']
    for n in range(highest + 1):
        text = texts.get(n)
        if text is None:
            out.append('  <string id="%d"/>' % n)
        else:
            out.append('  <string id="%d">%s</string>' % (n, escape(text)))
    out.append('</Language>')
    with open(sys.argv[2], 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
