#!/usr/bin/env bash
# Writes a small sample project into DIR (the project folder itself; name it after the
# construction, e.g. /tmp/道路改良工事): the README's worked example of the electronic delivery
# with its reference drawing and "写真情報" entries, two photos taken with an electronic
# blackboard, a 除外 photo, a JPEG with EXIF Orientation 6, a HEIC photo and a signboard code.
# Every run writes the same bytes (and the same file times).
#
# The HEIC photo has a work type of its own, 04_付帯工: the ledger takes it, a delivery does not
# (JPEG only), so a delivery of the whole project stops at it, as it should. The delivery's
# example is 02_基礎工 (blackboard, drawing, entries, 除外):
#   photo-ledger-cli deliver DIR --work-type 02_基礎工
#
# Needs /usr/bin/python3 with python3-pil, heif-enc (libheif-examples) and the IPA Gothic font
# (fonts-ipafont-gothic); scripts/setup.sh installs them.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$1
if [ -e "$dir" ] && { [ ! -d "$dir" ] || [ -n "$(ls -A "$dir")" ]; }; then
  echo "sample_project: $dir exists and is not an empty folder; nothing written" >&2
  exit 1
fi

# Debian's python3 (as bench/run.sh takes it): another one on PATH may lack PIL.
python=/usr/bin/python3
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
"$python" -c 'import PIL' 2>/dev/null || { echo "sample_project: needs $python with PIL (python3-pil)" >&2; exit 1; }
command -v heif-enc >/dev/null || { echo "sample_project: needs heif-enc (libheif-examples)" >&2; exit 1; }
[ -f "$font" ] || { echo "sample_project: needs $font (fonts-ipafont-gothic)" >&2; exit 1; }

# Built beside DIR and renamed onto it at the end, so a failed run leaves no half project.
parent=$(dirname -- "$dir")
mkdir -p -- "$parent"
work=$(mktemp -d "$parent/.sample_project.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
chmod "$(printf '%o' $((0777 & ~$(umask))))" "$work"

"$python" - "$work" "$font" <<'PY'
import io
import json
import os
import subprocess
import sys
import tempfile
from datetime import datetime, timedelta, timezone

from PIL import Image, ImageDraw, ImageFilter, ImageFont

root, font_path = sys.argv[1], sys.argv[2]
JST = timezone(timedelta(hours=9))


def font(size):
    return ImageFont.truetype(font_path, size)


def exif_bytes(shot, orientation=None, size=None):
    """Camera-like EXIF: IFD0 DateTime, the Exif sub-IFD's DateTimeOriginal and pixel size."""
    exif = Image.Exif()
    exif[0x010F] = "SAMPLE"          # Make
    exif[0x0110] = "PL-1"            # Model
    if orientation:
        exif[0x0112] = orientation   # Orientation
    exif[0x0132] = shot              # DateTime
    # The sub-IFD as a value of its own tag: Pillow writes only sub-IFDs IFD0 points to.
    sub = {0x9003: shot, 0x9004: shot}  # DateTimeOriginal, DateTimeDigitized
    if size:
        sub[0xA002], sub[0xA003] = size
    exif[0x8769] = sub
    return exif.tobytes()


def with_xmp(jpeg, packet):
    """The XMP APP1 segment after the leading APPn segments, where cameras and apps put it."""
    payload = b"http://ns.adobe.com/xap/1.0/\0" + packet.encode("utf-8")
    at = 2
    while at + 4 <= len(jpeg) and jpeg[at] == 0xFF and 0xE0 <= jpeg[at + 1] <= 0xEF:
        at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3])
    segment = b"\xFF\xE1" + (len(payload) + 2).to_bytes(2, "big") + payload
    return jpeg[:at] + segment + jpeg[at:]


def path_of(relative):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def jpeg_bytes(image, exif=b"", quality=85):
    out = io.BytesIO()
    image.save(out, "JPEG", quality=quality, exif=exif)
    return out.getvalue()


def scene(size, sky, ground, horizon, label, caption, right=False):
    """A site-like picture: sky over ground, the file's name and a caption in a top corner."""
    w, h = size
    x = w - 16 - w // 3 if right else 16
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    y0 = int(h * horizon)
    for y in range(h):
        if y < y0:
            top, bottom, t = sky, (235, 240, 245), y / y0
        else:
            top, bottom, t = ground, tuple(c // 2 for c in ground), (y - y0) / (h - y0)
        draw.line([(0, y), (w, y)], fill=tuple(int(p + (q - p) * t) for p, q in zip(top, bottom)))
    draw.rectangle([x, 16, x + w // 3, 16 + h // 8], fill=(255, 255, 255))
    draw.text((x + 12, 22), label, font=font(h // 24), fill=(0, 0, 0))
    draw.text((x + 12, 22 + h // 22), caption, font=font(h // 30), fill=(60, 60, 60))
    return image, draw


def rebar(draw, box, colour=(150, 80, 40)):
    x0, y0, x1, y1 = box
    for x in range(x0, x1, 48):
        draw.line([(x, y0), (x + 40, y1)], fill=colour, width=7)
    for y in range(y0, y1, 48):
        draw.line([(x0, y), (x1, y + 10)], fill=colour, width=7)


def blackboard(image, rows):
    """The board an electronic blackboard app burns into the photo, lower left."""
    w, h = image.size
    draw = ImageDraw.Draw(image)
    x0, y1 = 24, h - 24
    x1, y0 = x0 + w * 2 // 5, y1 - 44 * len(rows) - 20
    draw.rectangle([x0, y0, x1, y1], fill=(20, 80, 50), outline=(240, 240, 240), width=4)
    for i, (name, value) in enumerate(rows):
        y = y0 + 10 + 44 * i
        draw.text((x0 + 14, y + 6), name, font=font(26), fill=(255, 255, 255))
        draw.text((x0 + 150, y + 6), value, font=font(26), fill=(255, 255, 255))
        if i:
            draw.line([(x0, y), (x1, y)], fill=(200, 200, 200), width=2)


def write_jpeg(relative, image, shot, orientation=None, xmp=None):
    data = jpeg_bytes(image, exif_bytes(shot, orientation, image.size))
    if xmp:
        data = with_xmp(data, xmp)
    with open(path_of(relative), "wb") as f:
        f.write(data)
    times[relative] = shot


def packet(elements, measurements):
    """A blackboard packet in the app's layout (photo-information schema 3.0)."""
    lines = ['<x:xmpmeta xmlns:x="adobe:ns:meta/">',
             '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">',
             '<rdf:Description rdf:about="" xmlns:photo="http://dcpadv.org/schema/3.0/photoinfo"',
             ' xmlns:measurement="http://dcpadv.org/schema/3.0/measurement"',
             ' xmlns:item="http://dcpadv.org/schema/3.0/measurementitem">']
    for name, value in elements:
        if name == "ClassificationRemarks":
            value = "<rdf:Seq><rdf:li>" + value + "</rdf:li></rdf:Seq>"
        lines.append(f"<photo:{name}>{value}</photo:{name}>")
    lines += ["<photo:Measurements><rdf:Description>",
              "<measurement:Classification>0</measurement:Classification>",
              "<measurement:MeasurementItems><rdf:Seq>"]
    for name, designed, measured, unit in measurements:
        lines.append(f'<rdf:li rdf:parseType="Resource"><item:Name>{name}</item:Name><item:Mark></item:Mark>'
                     f"<item:DesignedValue>{designed}</item:DesignedValue><item:MeasuredValue>{measured}</item:MeasuredValue>"
                     f"<item:UnitName>{unit}</item:UnitName><item:Remarks></item:Remarks></rdf:li>")
    lines += ["</rdf:Seq></measurement:MeasurementItems>", "</rdf:Description></photo:Measurements>",
              "</rdf:Description>", "</rdf:RDF>", "</x:xmpmeta>", ""]
    return "\n".join(lines)


def board_elements(kind, work, middle, small, title, remark, spot, representative, submission, remarks):
    return [("ConstructionName", "道路改良工事"), ("Contructor", "株式会社サンプル建設"),
            ("LargeClassification", "工事"), ("PhotoClassification", kind), ("ConstructionType", work),
            ("MiddleClassification", middle), ("SmallClassification", small), ("Title", title),
            ("ClassificationRemarks", remark), ("ShootingSpot", spot), ("IsRepresentative", representative),
            ("IsFrequencyOfSubmission", submission), ("ContractorRemarks", remarks)]


times = {}  # relative path -> EXIF time, also the file's modification time
SIZE = (1280, 960)  # 1.2 million pixels: inside the delivery's guide of 1 to 3 million

# 着手前: the road before the work.
image, draw = scene(SIZE, (120, 170, 230), (110, 110, 105), 0.45, "IMG_0001", "着手前 起点側")
draw.polygon([(520, 432), (760, 432), (1180, 960), (100, 960)], fill=(70, 70, 75))
for y in range(460, 960, 90):
    draw.rectangle([636, y, 644, y + 45], fill=(240, 240, 240))
write_jpeg("01_準備工/着手前/IMG_0001.jpg", image, "2024:04:08 08:30:00")

# Held upright, stored turned: Orientation 6 asks a viewer to turn it a quarter clockwise, as the
# ledger does.
upright, draw = scene((SIZE[1], SIZE[0]), (120, 170, 230), (120, 150, 90), 0.6, "IMG_0010", "縦撮り(Orientation 6)")
draw.rectangle([450, 300, 510, 1280], fill=(180, 180, 180))
draw.rectangle([300, 320, 660, 560], fill=(250, 250, 250), outline=(0, 90, 160), width=10)
draw.text((330, 390), "工事中", font=font(96), fill=(0, 90, 160))
draw.polygon([(480, 120), (400, 230), (560, 230)], fill=(200, 30, 30))
write_jpeg("01_準備工/着手前/IMG_0010.jpg", upright.transpose(Image.Transpose.ROTATE_90), "2024:04:08 08:36:00",
           orientation=6)

# 配筋: the README's entry (代表写真, 施工管理値) and a photo with a blackboard.
image, draw = scene(SIZE, (150, 180, 220), (150, 150, 145), 0.25, "IMG_0004", "配筋 かぶり")
rebar(draw, (80, 300, 1200, 900))
write_jpeg("02_基礎工/品質管理/配筋/IMG_0004.jpg", image, "2024:05:01 15:10:00")

image, draw = scene(SIZE, (150, 180, 220), (150, 150, 145), 0.25, "IMG_0005", "配筋 黒板")
rebar(draw, (80, 300, 1200, 900))
blackboard(image, [("工事名", "道路改良工事"), ("工種", "基礎工 配筋"), ("測点", "No.3+10.0"),
                   ("鉄筋間隔", "設計200 実測198"), ("かぶり", "設計70 実測71")])
write_jpeg("02_基礎工/品質管理/配筋/IMG_0005.jpg", image, "2024:05:01 15:12:00",
           xmp=packet(board_elements("品質管理写真", "基礎工", "配筋", "底版", "配筋状況", "A1橋台", "No.3+10.0",
                                     "False", "True", "鉄筋D13を200mm間隔で配置"),
                      [("鉄筋間隔", "200", "198", "mm"), ("かぶり", "70", "71", "mm")]))

# The drawing of the 配筋 folder's photos.
drawing = Image.new("RGB", (1200, 850), (255, 255, 255))
draw = ImageDraw.Draw(drawing)
draw.rectangle([20, 20, 1180, 830], outline=(0, 0, 0), width=4)
draw.rectangle([200, 200, 1000, 600], outline=(0, 0, 0), width=6)
for x in range(260, 1000, 80):
    draw.ellipse([x - 12, 258, x + 12, 282], fill=(0, 0, 0))
    draw.ellipse([x - 12, 518, x + 12, 542], fill=(0, 0, 0))
draw.line([(200, 650), (1000, 650)], fill=(0, 0, 0), width=2)
draw.text((520, 660), "D13@200", font=font(32), fill=(0, 0, 0))
draw.text((960, 760), "配筋図", font=font(40), fill=(0, 0, 0))
with open(path_of("02_基礎工/品質管理/配筋/_参考図/01_配筋図.jpg"), "wb") as f:
    f.write(jpeg_bytes(drawing, quality=80))
times["02_基礎工/品質管理/配筋/_参考図/01_配筋図.jpg"] = "2024:04:20 17:00:00"

# 掘削: the README's third photo, and a failed shot of it that the project file leaves out (除外).
image, draw = scene(SIZE, (130, 175, 230), (140, 100, 60), 0.4, "IMG_0002", "掘削 北側 全景")
draw.polygon([(200, 560), (1080, 560), (940, 900), (340, 900)], fill=(90, 60, 35))
draw.rectangle([860, 300, 1120, 460], fill=(230, 180, 20))
draw.line([(880, 320), (640, 600)], fill=(230, 180, 20), width=24)
write_jpeg("02_基礎工/施工状況/01_掘削/北側/A_全景/IMG_0002.jpg", image, "2024:05:01 10:00:00")
write_jpeg("02_基礎工/施工状況/01_掘削/北側/A_全景/IMG_0003.jpg", image.filter(ImageFilter.GaussianBlur(12)),
           "2024:05:01 10:00:20")

# 表層: a signboard in the top left corner ("[lt]"), the name in the renaming tool's form.
image, draw = scene(SIZE, (120, 170, 230), (60, 60, 62), 0.4, "IMG_0006", "表層 舗設 看板(左上)", right=True)
draw.rectangle([100, 600, 580, 830], fill=(220, 120, 30))
write_jpeg("03_舗装工/[lt]01_表層/20240501093000[]{}_IMG_0006.jpg", image, "2024:05:01 09:30:00")

# The README's blackboard example (品質管理写真 / 舗装工 / 表層工 / 密度試験 / 測定状況).
image, draw = scene(SIZE, (120, 170, 230), (60, 60, 62), 0.4, "IMG_0007", "密度試験")
draw.rectangle([760, 520, 900, 760], fill=(230, 230, 60))
blackboard(image, [("工事名", "道路改良工事"), ("工種", "舗装工 表層工"), ("測点", "No.12+5.0"),
                   ("締固め度", "設計96.0 実測98.2")])
write_jpeg("03_舗装工/品質管理/IMG_0007.jpg", image, "2024:05:01 11:20:00",
           xmp=packet(board_elements("品質管理写真", "舗装工", "表層工", "密度試験", "測定状況", "No.1", "No.12+5.0",
                                     "True", "False", ""),
                      [("締固め度", "96.0", "98.2", "%")]))

# A phone's HEIC: heif-enc keeps the EXIF of the JPEG it encodes.
image, draw = scene(SIZE, (120, 170, 230), (120, 150, 90), 0.5, "IMG_0008", "防護柵(HEIC)")
draw.rectangle([0, 560, 1280, 600], fill=(230, 230, 230))
for x in range(60, 1280, 200):
    draw.rectangle([x, 540, x + 24, 760], fill=(200, 200, 200))
with tempfile.TemporaryDirectory() as scratch:
    source = os.path.join(scratch, "source.jpg")
    with open(source, "wb") as f:
        f.write(jpeg_bytes(image, exif_bytes("2024:06:03 13:45:00", size=SIZE), quality=95))
    subprocess.run(["heif-enc", "-q", "50", "-o", path_of("04_付帯工/施工状況/IMG_0008.HEIC"), source],
                   check=True, stdout=subprocess.DEVNULL)
times["04_付帯工/施工状況/IMG_0008.HEIC"] = "2024:06:03 13:45:00"

# Directly in the project folder; 640×480 is below the delivery's guide (a warning).
image, draw = scene((640, 480), (120, 170, 230), (150, 140, 120), 0.55, "IMG_0009", "現場事務所")
draw.rectangle([160, 170, 480, 330], fill=(235, 235, 225), outline=(90, 90, 90), width=3)
write_jpeg("IMG_0009.jpg", image, "2024:06:10 16:00:00")

# The project file as the program writes it (four-space indent, no line break at the end), so
# a run of the program leaves it as it is.
project = {
    "タイトル名": "工事写真台帳", "タイトル名工事番号": "工事番号", "タイトル名工事名称": "工事名称",
    "タイトル名工事箇所": "工事箇所", "タイトル名工期": "工　　期", "タイトル名施工者": "施 工 者",
    "タイトル名工種": "工　　種", "タイトル名施工内容": "施工内容", "タイトル名工事場所": "工事場所",
    "工事番号": "第R6-012号", "工事名称": "", "工事箇所": "本町1丁目地内",
    "工期": "令和6年4月1日～令和6年9月30日", "施工者": "株式会社サンプル建設", "撮影日時": True,
    "写真区分": "施工状況写真", "写真-大分類": "工事",
    "写真情報": {
        "01_準備工/着手前/IMG_0001.jpg": {"提出頻度写真": True, "請負者説明文": "起点側から終点側を望む"},
        "02_基礎工/品質管理/配筋/IMG_0004.jpg": {"代表写真": True, "施工管理値": "かぶり 設計値70mm 実測値72mm"},
        "02_基礎工/施工状況/01_掘削/北側/A_全景/IMG_0003.jpg": {"除外": True},
    },
}
with open(os.path.join(root, "工事写真台帳情報.txt"), "w", encoding="utf-8") as f:
    f.write(json.dumps(project, ensure_ascii=False, indent=4))
times["工事写真台帳情報.txt"] = "2024:04:01 09:00:00"


def stamp(shot):
    return datetime.strptime(shot, "%Y:%m:%d %H:%M:%S").replace(tzinfo=JST).timestamp()


# Fixed file times (a photo's is its shoot time), folders the latest of what they hold, so a
# backup of the sample is the same each run too.
for relative, shot in times.items():
    os.utime(os.path.join(root, relative), (stamp(shot), stamp(shot)))
for folder, subfolders, files in sorted(os.walk(root), key=lambda walk: -walk[0].count(os.sep)):
    inner = [os.path.join(folder, name) for name in subfolders + files]
    latest = max((os.stat(p).st_mtime for p in inner), default=stamp("2024:04:01 09:00:00"))
    os.utime(folder, (latest, latest))
PY

# rename(2) replaces an existing empty DIR.
mv -T -- "$work" "$dir"
trap - EXIT
echo "sample_project: wrote $dir"
