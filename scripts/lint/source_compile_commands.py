#!/usr/bin/env python3
"""Writes a compile database with one entry per source file from a unity build's database.

A unity build compiles generated files that each include a batch of the project's sources, and
its compile_commands.json names only those generated files; clang-tidy checks one source at a
time. Each source gets its batch's command with the source in place of the batch file.

    source_compile_commands.py BUILD_DIR OUT_DIR    (writes OUT_DIR/compile_commands.json)
"""
import json
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^#include "(.+\.(?:cpp|cc|c))"$', re.MULTILINE)


def per_source(entries):
    for entry in entries:
        batch = entry["file"]
        if "/Unity/unity_" not in batch:
            yield entry
            continue
        for source in INCLUDE.findall(Path(batch).read_text(encoding="utf-8")):
            command = entry["command"].replace(batch, source)
            yield {"directory": entry["directory"], "command": command, "file": source}


def main(build_dir, out_dir):
    entries = json.loads((Path(build_dir) / "compile_commands.json").read_text(encoding="utf-8"))
    sources = list(per_source(entries))
    Path(out_dir).mkdir(parents=True, exist_ok=True)
    (Path(out_dir) / "compile_commands.json").write_text(json.dumps(sources, indent=1),
                                                        encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
