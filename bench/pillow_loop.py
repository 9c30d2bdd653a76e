"""A Pillow peer: open, resize to the ledger's exact size with BICUBIC, save at quality 85."""
import os
import sys
import time

from PIL import Image

out_dir = sys.argv[1]
start = time.perf_counter()
files = sys.argv[2:]
for i, path in enumerate(files):
    with Image.open(path) as im:
        w, h = im.size
        size = (1440, int(h * (1440 / w))) if h <= w else (int(w * (1440 / h)), 1440)
        im.convert("RGB").resize(size, Image.BICUBIC).save(os.path.join(out_dir, f"{i}.jpg"), quality=85)
print(f"{(time.perf_counter() - start) * 1000 / len(files):.1f}")
