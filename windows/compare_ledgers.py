#!/usr/bin/env python3
"""Whether two ledgers are the same ledger: qpdf's JSON of both (streams decoded), with what
may differ between two runs or two C runtimes set aside.

    compare_ledgers.py A.pdf B.pdf      exit 0 when alike, else 1 with the first differences

Set aside: the trailer's /ID, the creation and modification dates, the embedded font files
(their subsets are cut anew each run) and the six-letter subset tags ("ABCDEF+"). Numbers are
compared to 1e-4: cairo prints reals through the C runtime, and glibc and msvcrt round the
sixth decimal differently (440.789062 and 440.789063). Everything else must be equal: the
pages, their content streams token by token, the images' bytes, the fonts' dictionaries.
"""
import base64
import json
import re
import subprocess
import sys

TOLERANCE = 1e-4
SUBSET_TAG = re.compile(r"(?<![A-Za-z])[A-Z]{6}\+")
NUMBER = re.compile(rb"^[+-]?(\d+\.?\d*|\.\d+)$")


def qpdf_json(pdf):
    out = subprocess.run(["qpdf", "--json", "--json-stream-data=inline", "--decode-level=generalized", pdf],
                         check=True, capture_output=True).stdout
    return json.loads(out)


def masked(value):
    """The value with subset tags masked, everywhere in names and strings."""
    if isinstance(value, str):
        return SUBSET_TAG.sub("XXXXXX+", value)
    if isinstance(value, list):
        return [masked(v) for v in value]
    if isinstance(value, dict):
        return {k: masked(v) for k, v in value.items()}
    return value


def content_tokens(data):
    """A content stream split into tokens, numbers as floats."""
    tokens = []
    for token in re.findall(rb"\((?:\\.|[^\\)])*\)|<[^>]*>|\[|\]|[^\s\[\]()<>]+", data):
        tokens.append(float(token) if NUMBER.match(token) else SUBSET_TAG.sub("XXXXXX+", token.decode("latin-1")))
    return tokens


def normalized(pdf):
    doc = qpdf_json(pdf)
    objects = doc["qpdf"][1]
    font_files, contents = set(), set()
    for page in doc["pages"]:
        contents.update(page["contents"])
    for key, obj in objects.items():
        value = obj.get("value")
        if isinstance(value, dict) and value.get("/Type") == "/FontDescriptor":
            font_files.update(v for k, v in value.items() if k.startswith("/FontFile"))
    result = {}
    for key, obj in objects.items():
        ref = key[len("obj:"):] if key.startswith("obj:") else key
        if key == "trailer":
            value = dict(obj["value"])
            value.pop("/ID", None)
            result[key] = masked(value)
        elif "stream" in obj:
            stream = obj["stream"]
            data = base64.b64decode(stream.get("data", ""))
            if ref in font_files:
                data = None  # the subset of this run
            elif ref in contents:
                data = content_tokens(data)
            else:
                data = data.hex()
            dictionary = {k: v for k, v in stream["dict"].items() if k != "/Length" or data is not None}
            if ref in font_files:
                dictionary = {k: v for k, v in dictionary.items() if k not in ("/Length", "/Length1", "/Length2", "/Length3")}
            result[key] = {"dict": masked(dictionary), "data": data}
        else:
            value = obj.get("value")
            if isinstance(value, dict):
                value = {k: v for k, v in value.items() if k not in ("/CreationDate", "/ModDate")}
            result[key] = masked(value)
    return result


def differences(a, b, where, found):
    if len(found) >= 10:
        return
    if isinstance(a, bool) or isinstance(b, bool):
        if a != b:
            found.append(f"{where}: {a!r} ≠ {b!r}")
    elif isinstance(a, (int, float)) and isinstance(b, (int, float)):
        if abs(a - b) > TOLERANCE:
            found.append(f"{where}: {a!r} ≠ {b!r}")
    elif isinstance(a, dict) and isinstance(b, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                found.append(f"{where}/{k}: only in {'the first' if k in a else 'the second'}")
            else:
                differences(a[k], b[k], f"{where}/{k}", found)
    elif isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            found.append(f"{where}: {len(a)} items ≠ {len(b)} items")
        for i, (x, y) in enumerate(zip(a, b)):
            differences(x, y, f"{where}[{i}]", found)
    elif a != b:
        show = lambda v: (v[:60] + "…") if isinstance(v, str) and len(v) > 60 else v
        found.append(f"{where}: {show(a)!r} ≠ {show(b)!r}")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    found = []
    differences(normalized(sys.argv[1]), normalized(sys.argv[2]), "", found)
    for line in found:
        print(f"compare_ledgers: {line}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
