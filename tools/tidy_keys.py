#!/usr/bin/env python3
"""Prints, for each source file named, a key of everything its clang-tidy result depends on.

    tools/tidy_keys.py COMPILE_COMMANDS SALT FILE...

A line "KEY FILE" per file. The key hashes the file's compile command (with the build folder
taken out, so that two clones agree), SALT (the tools' versions, the configuration and the
extra arguments, from tools/tidy.sh), the file itself and every project header it includes,
directly or through other headers. Quoted includes are looked up beside the including file
and in the command's -I folders; every one found under the project is followed, whatever
#if surrounds it, so the set is never smaller than what the compiler reads. System headers
are not read: SALT names the packages they come from.
"""
import hashlib
import json
import os
import re
import shlex
import sys

INCLUDE = re.compile(rb'^\s*#\s*include\s*"([^"]+)"', re.M)


def main() -> int:
    commands_path, salt, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    root = os.getcwd()
    with open(commands_path, encoding="utf-8") as f:
        entries = {os.path.realpath(e["file"]): e for e in json.load(f)}
    cache: dict[str, bytes] = {}

    def read(path: str) -> bytes:
        if path not in cache:
            with open(path, "rb") as f:
                cache[path] = f.read()
        return cache[path]

    for name in files:
        path = os.path.realpath(name)
        entry = entries.get(path)
        if entry is None:
            print(f"MISSING {name}")
            continue
        args = shlex.split(entry.get("command", "")) or entry.get("arguments", [])
        build_dir = entry["directory"]
        dirs = [a[2:] for a in args if a.startswith("-I") and len(a) > 2]
        command = " ".join(a for a in args if not a.startswith(("-o", "CMakeFiles/")))
        command = command.replace(build_dir, "<build>").replace(root, "<root>")

        digest = hashlib.sha256()
        digest.update(salt.encode())
        digest.update(command.encode())
        seen: set[str] = set()
        todo = [path]
        while todo:
            current = todo.pop()
            if current in seen:
                continue
            seen.add(current)
            text = read(current)
            digest.update(os.path.relpath(current, root).encode() + b"\0" + text + b"\0")
            for include in INCLUDE.findall(text):
                rel = include.decode(errors="replace")
                for base in [os.path.dirname(current)] + dirs:
                    candidate = os.path.realpath(os.path.join(base, rel))
                    if candidate.startswith(root + os.sep) and os.path.isfile(candidate):
                        todo.append(candidate)
                        break
        print(f"{digest.hexdigest()} {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
