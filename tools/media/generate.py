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


def write_icon(path):
    """The desktop icon: the red virus on a clear background (not loaded by the game)."""
    from PIL import Image
    import virus
    rgb = virus.render("red", 1).convert("RGB")
    keyed = [(0, 0, 0, 0) if p == (255, 255, 255) else p + (255,) for p in rgb.getdata()]
    icon = Image.new("RGBA", rgb.size)
    icon.putdata(keyed)
    icon.resize((64, 64), Image.LANCZOS).save(path, "PNG", optimize=False)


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
        write_icon(os.path.join(out, "icon.png"))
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
