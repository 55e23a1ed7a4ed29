"""Writes every picture, sound and tune the game loads into one folder.

usage: generate.py OUT_DIR [--only pictures|sounds|music]
The output is the same bytes on every run: noise comes from fixed seeds and
no file carries a time stamp.
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)


ICON_SIZES = (48, 64, 128, 256)


def write_icons(out):
    """The desktop and window icons: the red virus on a clear background, in the sizes
    desktops ask for, a scalable drawing, and a 32-bit BMP the game sets on its window."""
    from PIL import Image
    import icon_svg
    import virus
    art = virus.render_rgba("red", 1)
    folder = os.path.join(out, "icons")
    os.makedirs(folder, exist_ok=True)
    for size in ICON_SIZES:
        im = art if size == art.size[0] else art.resize((size, size), Image.LANCZOS)
        im.save(os.path.join(folder, f"medivox-{size}.png"), "PNG", optimize=False)
    with open(os.path.join(folder, "medivox.svg"), "w", encoding="ascii", newline="\n") as f:
        f.write(icon_svg.svg())
    art.resize((64, 64), Image.LANCZOS).save(os.path.join(out, "icon.bmp"), "BMP")


def main():
    args = sys.argv[1:]
    only = None
    if "--only" in args:
        i = args.index("--only")
        only = args[i + 1]
        del args[i:i + 2]
    if len(args) != 1:
        sys.exit(__doc__)
    out = args[0]
    os.makedirs(out, exist_ok=True)
    if only in (None, "pictures"):
        import pictures
        for name, img in sorted(pictures.build().items()):
            pictures.save(img, os.path.join(out, name))
        write_icons(out)
    if only in (None, "sounds"):
        import sounds
        os.makedirs(os.path.join(out, "wavs"), exist_ok=True)
        sounds.write_all(os.path.join(out, "wavs"))
    if only in (None, "music"):
        import music
        os.makedirs(os.path.join(out, "mp3"), exist_ok=True)
        music.write_all(os.path.join(out, "mp3"))


if __name__ == "__main__":
    main()
