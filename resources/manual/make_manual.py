#!/usr/bin/env python3
"""Writes the shipped user manual as a small PDF: the lines of a text file
set in Courier on A4 pages."""
import sys


def escape(line):
    return line.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def pages_of(lines, per_page=60):
    for i in range(0, max(len(lines), 1), per_page):
        yield lines[i:i + per_page]


def main(source, target):
    with open(source, encoding="utf-8") as f:
        lines = [l.rstrip("\n").encode("latin-1", "replace").decode("latin-1") for l in f]
    objects = []  # bodies, numbered from 1

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    pages = add(None)
    font = add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
    kids = []
    for chunk in pages_of(lines):
        text = ["BT /F1 10 Tf 12 TL 56 790 Td"]
        text += ["(%s) '" % escape(l) for l in chunk]
        text.append("ET")
        stream = "\n".join(text)
        content = add("<< /Length %d >>\nstream\n%s\nendstream" % (len(stream.encode("latin-1")), stream))
        kids.append(add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 595 842] "
                        "/Resources << /Font << /F1 %d 0 R >> >> /Contents %d 0 R >>" % (pages, font, content)))
    objects[catalog - 1] = "<< /Type /Catalog /Pages %d 0 R >>" % pages
    objects[pages - 1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join("%d 0 R" % k for k in kids), len(kids))

    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += ("%d 0 obj\n%s\nendobj\n" % (number, body)).encode("latin-1")
    xref = len(out)
    out += ("xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)).encode("latin-1")
    for offset in offsets:
        out += ("%010d 00000 n \n" % offset).encode("latin-1")
    out += ("trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n"
            % (len(objects) + 1, catalog, xref)).encode("latin-1")
    with open(target, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
