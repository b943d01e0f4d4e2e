#!/usr/bin/python3
"""Pillow beside `quintarel export`: a PNG opened and saved again as PNG with
Pillow's own settings. Usage: pillow_save.py IN.png OUT.png"""
import sys

from PIL import Image


def main() -> None:
    with Image.open(sys.argv[1]) as picture:
        picture.save(sys.argv[2], format="PNG")


if __name__ == "__main__":
    main()
