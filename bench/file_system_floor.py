#!/usr/bin/env python3
"""The file system's floor for a batch: read each input, write a listing of
SIZE bytes under a temporary name and rename it into place, one file after
another. Usage: file_system_floor.py OUT_DIR SIZE INPUT..."""
import os
import sys


def main() -> None:
    out_dir, size, inputs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    os.makedirs(out_dir, exist_ok=True)
    listing = b"0" * size
    for path in inputs:
        with open(path, "rb") as f:
            f.read()
        stem = os.path.splitext(os.path.basename(path))[0]
        name = os.path.join(out_dir, stem + ".txt")
        temporary = os.path.join(out_dir, ".floor-" + stem)
        with open(temporary, "wb") as f:
            f.write(listing)
        os.rename(temporary, name)


main()
