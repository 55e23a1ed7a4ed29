#!/usr/bin/python3
"""Makes the Windows program icon from the game's own picture: the sizes Explorer, the
title bar and the task bar ask for, each scaled down from the one picture.
usage: make-icon.py ICON.png OUT.ico   (ICON.png at least 256 px square)"""
import sys

from PIL import Image

SIZES = [(16, 16), (24, 24), (32, 32), (48, 48), (64, 64), (128, 128), (256, 256)]


def main() -> None:
    source, target = sys.argv[1], sys.argv[2]
    picture = Image.open(source).convert("RGBA")
    picture.save(target, format="ICO", sizes=SIZES)


if __name__ == "__main__":
    main()
