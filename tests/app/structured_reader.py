#!/usr/bin/env python3
"""Reads tallisk-count's csv or json output with Python's own csv and json modules.

Prints one line per file record: its texts as hex of their raw bytes, then its numbers. For
json the lines "directory" and "types" come first and "totals" last. Texts that are not UTF-8
come back byte for byte: in csv through surrogateescape, in json from the Base64 of
{"bytes": ...}. Exits with an error when the output does not parse.

    structured_reader.py csv|json FILE
"""
import base64
import csv
import io
import json
import sys


def text_bytes(value):
    if isinstance(value, dict):
        return base64.b64decode(value["bytes"], validate=True)
    return value.encode("utf-8")


def main():
    form, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        data = f.read()
    if form == "csv":
        text = data.decode("utf-8", "surrogateescape")
        rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
        header, records = rows[0], rows[1:]
        texts = [i for i, name in enumerate(header) if name in ("type", "path")]
        for row in records:
            assert len(row) == len(header), row
            fields = [row[i].encode("utf-8", "surrogateescape").hex() if i in texts
                      else str(int(row[i])) for i in range(len(row))]
            print(" ".join(fields))
    else:
        document = json.loads(data.decode("utf-8"))
        if "directory" in document:
            print("directory " + text_bytes(document["directory"]).hex())
            print("types " + " ".join(text_bytes(t).hex() for t in document["types"]))
        for record in document.get("files", []):
            fields = [text_bytes(record[k]).hex() if k in ("type", "path")
                      else str(record[k]) for k in record]
            print(" ".join(fields))
        print("totals " + " ".join(str(v) for v in document["totals"].values()))


main()
