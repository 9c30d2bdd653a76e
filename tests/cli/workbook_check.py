#!/usr/bin/python3
"""A ledger's workbook against its PDF, page for page.

workbook_check.py XLSX PDF --sheets NAME... [--libreoffice WORK_DIR]

Read back with openpyxl: the sheet names; every page's text cells (in MS ゴシック) against the
PDF's texts of that page (poppler's pdftotext), the same lines and no other; every
image's anchor and size against the PDF's image on that page (poppler's pdftohtml), and its bytes
among the PDF's JPEG streams (pdfimages -j). With --libreoffice, LibreOffice prints the workbook
to PDF: the same number of pages, and every photo found within 2 mm of where the ledger has it,
compared at 50 dpi. Prints what differs and exits 1; exits 0 when all holds.
"""
import argparse
import glob
import hashlib
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl
from PIL import Image, ImageChops, ImageStat

PX_PER_MM = 96 / 25.4
EMU_PER_PX = 9525
FONT = "MS ゴシック"
PHOTO_TOLERANCE_MM = 2.0
RENDER_DPI = 50
LIBREOFFICE_SECONDS = 180

problems = []


def problem(text):
    problems.append(text)


def no_space(text):
    return re.sub(r"\s", "", text)


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw)


# --- the PDF ----------------------------------------------------------------------------------

def pdf_page_count(pdf):
    info = run(["pdfinfo", pdf]).stdout.decode()
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def pdf_page_lines(pdf, page):
    """The page's texts as drawn, one line each (every slot draws the header line again)."""
    text = run(["pdftotext", "-f", str(page), "-l", str(page), "-raw", "-enc", "UTF-8", pdf, "-"]).stdout.decode()
    return {no_space(line) for line in text.splitlines() if no_space(line)}


def pdf_images(pdf, work):
    """Each page's images as (left, top, width, height) in millimetres, from pdftohtml's XML."""
    out = os.path.join(work, "layout")
    run(["pdftohtml", "-xml", "-q", "-zoom", "1", pdf, out])
    pages = {}
    for page in ET.parse(out + ".xml").getroot().iter("page"):
        number = int(page.get("number"))
        pages[number] = [tuple(float(image.get(k)) * 25.4 / 72 for k in ("left", "top", "width", "height"))
                         for image in page.iter("image")]
    return pages


def pdf_jpegs(pdf, work):
    out = os.path.join(work, "streams")
    os.makedirs(out, exist_ok=True)
    run(["pdfimages", "-j", pdf, os.path.join(out, "i")])
    return {hashlib.sha256(open(f, "rb").read()).hexdigest() for f in glob.glob(os.path.join(out, "*.jpg"))}


# --- the workbook -----------------------------------------------------------------------------

def sheet_pages(ws):
    """The sheet's pages as (first row, last row), 1-based, from its manual page breaks."""
    breaks = sorted(b.id for b in ws.row_breaks.brk)
    starts = [1] + [b + 1 for b in breaks]
    ends = breaks + [ws.max_row]
    return list(zip(starts, ends))


def row_px(ws, row):
    ht = ws.row_dimensions[row].ht if row in ws.row_dimensions else None
    return round((ht if ht is not None else ws.sheet_format.defaultRowHeight) / 0.75)


def col_px(ws, col):
    # The Normal style's digit is 7 pixels wide.
    return round(ws.column_dimensions[openpyxl.utils.get_column_letter(col)].width * 7)


def drawings(xlsx):
    """Per sheet (in workbook order), its images: (from col, from row, col off, row off, cx, cy, media)."""
    ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
          "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
          "p": "http://schemas.openxmlformats.org/package/2006/relationships",
          "xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
          "a": "http://schemas.openxmlformats.org/drawingml/2006/main"}
    z = zipfile.ZipFile(xlsx)

    def rels(path):
        folder, name = os.path.split(path)
        rel_path = os.path.join(folder, "_rels", name + ".rels")
        if rel_path not in z.namelist():
            return {}
        return {r.get("Id"): os.path.normpath(os.path.join(folder, r.get("Target")))
                for r in ET.fromstring(z.read(rel_path)).findall("p:Relationship", ns)}

    book_rels = rels("xl/workbook.xml")
    result = []
    for sheet in ET.fromstring(z.read("xl/workbook.xml")).find("m:sheets", ns):
        sheet_path = book_rels[sheet.get("{%s}id" % ns["r"])]
        images = []
        for target in rels(sheet_path).values():
            if "drawings/" not in target:
                continue
            media = rels(target)
            for anchor in ET.fromstring(z.read(target)).findall("xdr:twoCellAnchor", ns):
                start = anchor.find("xdr:from", ns)
                ext = anchor.find(".//a:xfrm/a:ext", ns)
                blip = anchor.find(".//a:blip", ns)
                images.append((int(start.find("xdr:col", ns).text), int(start.find("xdr:row", ns).text),
                               int(start.find("xdr:colOff", ns).text), int(start.find("xdr:rowOff", ns).text),
                               int(ext.get("cx")), int(ext.get("cy")),
                               hashlib.sha256(z.read(media[blip.get("{%s}embed" % ns["r"])])).hexdigest()))
        result.append(images)
    return result


def check_workbook(xlsx, pdf, sheets, work):
    book = openpyxl.load_workbook(xlsx)
    if book.sheetnames != sheets:
        problem(f"sheets {book.sheetnames}, expected {sheets}")
    pdf_count = pdf_page_count(pdf)
    images = pdf_images(pdf, work)
    jpegs = pdf_jpegs(pdf, work)
    page = 0
    for ws, anchors in zip(book.worksheets, drawings(xlsx)):
        margin_left = ws.page_margins.left * 25.4
        margin_top = ws.page_margins.top * 25.4
        for first, last in sheet_pages(ws):
            page += 1
            if page > pdf_count:
                problem(f"{ws.title}: rows {first}-{last} are page {page}, the PDF has {pdf_count}")
                continue
            lines = pdf_page_lines(pdf, page)
            cells = []
            for row in ws.iter_rows(min_row=first, max_row=last):
                for cell in row:
                    if isinstance(cell.value, str) and no_space(cell.value):
                        cells.append(no_space(cell.value))
                        if cell.font.name != FONT:
                            problem(f"page {page} {cell.coordinate}: font {cell.font.name}")
                    elif cell.value is not None and not isinstance(cell.value, str):
                        problem(f"page {page} {cell.coordinate}: {cell.value!r} is not text")
            # pdftotext joins texts on one baseline (a caption and its value): every cell is
            # part of a PDF line, and every PDF line is made of cells.
            for c in sorted(set(cells)):
                if not any(c in line for line in lines):
                    problem(f"page {page}: cell text {c!r} is not on the PDF's page")
            for line in sorted(lines):
                rest = line
                for c in sorted(set(cells), key=len, reverse=True):
                    rest = rest.replace(c, "")
                if rest:
                    problem(f"page {page}: the PDF's text {line!r} is in no cell ({rest!r} left)")

            expected = list(images.get(page, []))
            for col, row, col_off, row_off, cx, cy, media in anchors:
                if not first - 1 <= row <= last - 1:
                    continue
                x = margin_left + (sum(col_px(ws, c) for c in range(1, col + 1)) + col_off / EMU_PER_PX) / PX_PER_MM
                y = margin_top + (sum(row_px(ws, r) for r in range(first, row + 1)) + row_off / EMU_PER_PX) / PX_PER_MM
                w, h = cx / EMU_PER_PX / PX_PER_MM, cy / EMU_PER_PX / PX_PER_MM
                match = [e for e in expected
                         if abs(e[0] - x) <= 1 and abs(e[1] - y) <= 1 and abs(e[2] - w) <= 1 and abs(e[3] - h) <= 1]
                if not match:
                    problem(f"page {page}: image at {x:.1f},{y:.1f} mm of {w:.1f}x{h:.1f} mm "
                            f"(anchored in column {col}, row {row}) is none of the PDF's {expected}")
                else:
                    expected.remove(match[0])
                if media not in jpegs:
                    problem(f"page {page}: an image's bytes are none of the PDF's JPEG streams")
            for e in expected:
                problem(f"page {page}: the PDF's image at {e[0]:.1f},{e[1]:.1f} mm is not in the workbook")
    if page != pdf_count:
        problem(f"{page} pages in the workbook, {pdf_count} in the PDF")


# --- LibreOffice ------------------------------------------------------------------------------

FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="same"><family>MS ゴシック</family><accept><family>IPAGothic</family></accept></alias>
</fontconfig>
"""


def print_with_libreoffice(xlsx, work):
    """The workbook as LibreOffice prints it, with a profile of its own under `work`. Its column
    widths are in the Normal style's digit: "MS ゴシック", which here is IPAGothic, as metric
    compatible as the ledger's font."""
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    conf = os.path.join(work, "fonts.conf")
    with open(conf, "w") as f:
        f.write(FONTS_CONF)
    env = dict(os.environ, HOME=home, FONTCONFIG_FILE=conf)
    out = os.path.join(work, "printed")
    # A group of its own, so that a LibreOffice that hangs goes with everything it started.
    soffice = subprocess.Popen(["soffice", "--headless", "--norestore",
                                "-env:UserInstallation=" + pathlib.Path(home, "lo").absolute().as_uri(),
                                "--convert-to", "pdf", "--outdir", out, xlsx],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, start_new_session=True)
    try:
        said, _ = soffice.communicate(timeout=LIBREOFFICE_SECONDS)
    except subprocess.TimeoutExpired:
        os.killpg(soffice.pid, signal.SIGKILL)
        soffice.communicate()
        raise RuntimeError(f"LibreOffice did not print the workbook within {LIBREOFFICE_SECONDS} s")
    if soffice.returncode != 0:
        raise RuntimeError(f"LibreOffice failed ({soffice.returncode}): {said.decode(errors='replace')}")
    printed = glob.glob(os.path.join(out, "*.pdf"))
    if len(printed) != 1:
        raise RuntimeError(f"LibreOffice printed {printed}")
    return printed[0]


def render(pdf, page, prefix):
    run(["pdftoppm", "-png", "-r", str(RENDER_DPI), "-f", str(page), "-l", str(page), "-singlefile", pdf, prefix])
    return Image.open(prefix + ".png").convert("L")


def best_offset(ledger, printed, box, reach):
    """Where the ledger's crop matches the printed page best, as (difference, dx, dy) in pixels;
    of offsets that match about as well (a strip of sky matches anywhere along itself), the
    nearest."""
    crop = ledger.crop(box)
    found = []
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            moved = (box[0] + dx, box[1] + dy, box[2] + dx, box[3] + dy)
            if moved[0] < 0 or moved[1] < 0 or moved[2] > printed.width or moved[3] > printed.height:
                continue
            found.append((ImageStat.Stat(ImageChops.difference(crop, printed.crop(moved))).mean[0], dx, dy))
    least = min(d for d, _, _ in found)
    return min((f for f in found if f[0] <= least + 1), key=lambda f: max(abs(f[1]), abs(f[2])))


def check_libreoffice(xlsx, pdf, work):
    printed = print_with_libreoffice(xlsx, work)
    count, printed_count = pdf_page_count(pdf), pdf_page_count(printed)
    if count != printed_count:
        problem(f"LibreOffice prints {printed_count} pages, the ledger has {count}")
        return
    px_per_mm = RENDER_DPI / 25.4
    reach = int(round(2 * PHOTO_TOLERANCE_MM * px_per_mm))
    for page, boxes in pdf_images(pdf, work).items():
        if not boxes:
            continue
        ledger = render(pdf, page, os.path.join(work, f"ledger-{page}"))
        paper = render(printed, page, os.path.join(work, f"printed-{page}"))
        for left, top, width, height in boxes:
            # Inside the photo, clear of its edges: a strip along each edge, so that a photo
            # moved, or stretched from one of its edges, shows.
            x0, y0, x1, y1 = (int(round(v * px_per_mm)) for v in (left + 1, top + 1, left + width - 1, top + height - 1))
            sw, sh = max(4, (x1 - x0) // 5), max(4, (y1 - y0) // 5)
            for edge, box in (("left", (x0, y0, x0 + sw, y1)), ("right", (x1 - sw, y0, x1, y1)),
                              ("top", (x0, y0, x1, y0 + sh)), ("bottom", (x0, y1 - sh, x1, y1))):
                diff, dx, dy = best_offset(ledger, paper, box, reach)
                shift = max(abs(dx), abs(dy)) / px_per_mm
                if shift > PHOTO_TOLERANCE_MM or diff > 20:
                    problem(f"page {page}: the photo at {left:.0f},{top:.0f} mm, its {edge} edge, is "
                            f"{dx / px_per_mm:.1f},{dy / px_per_mm:.1f} mm off as LibreOffice prints it "
                            f"(difference {diff:.0f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("xlsx")
    parser.add_argument("pdf")
    parser.add_argument("--sheets", nargs="+", required=True)
    parser.add_argument("--work", required=True, help="a folder for what the checks make")
    parser.add_argument("--libreoffice", action="store_true")
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)  # a profile of an earlier run, or a lock left in it
    os.makedirs(args.work)
    check_workbook(args.xlsx, args.pdf, args.sheets, args.work)
    if args.libreoffice:
        check_libreoffice(args.xlsx, args.pdf, args.work)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
