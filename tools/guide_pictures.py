#!/usr/bin/env python3
"""Makes the user guide's pictures (docs/user-guide/*.png) from the program itself.

Runs the window walk (tests/app/test_window_walk) under Xvfb on a 1280x800 screen with
KVX_SCREENSHOT set: it leaves a picture of the screen for every window it walks and, beside
it, where the window and its picture buttons lie. Each picture of the guide is that window cut
out of its screen; the main toolbar is cut in three rows, enlarged, each button numbered as the
guide's table of buttons numbers it. The pictures are written as 8-bit palette PNGs.

  tools/guide_pictures.py [--build build] [--out docs/user-guide] [--keep FOLDER | --shots FOLDER]

--keep leaves the walk's screenshots in FOLDER; --shots takes those of an earlier walk instead
of walking again.

Needs a built test_window_walk, xvfb-run and ImageMagick (convert, import); the schema
analyser's picture needs the authority's schemas in ../shared/reference/ (or
$KVX_REFERENCE_DIR).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCREEN = "1280x800"

# The guide's picture: the walk's window it shows (the walk's name of it).
PICTURES = {
    "main-window": "Главное_окно_вкладка_Титульный",
    "nested-record": "Исходный_документ_вкладка_Документ",
    "settings": "Настройки_вкладка_Настройки",
    "settings-mail": "Настройки_вкладка_Отправка_прокрутка_10",
    "address": "Адрес",
    "symbol": "Вставка_символа",
    "copy-from-tab": "Копировать_из_другой_вкладки",
    "import-insertion": "Импорт_координат_из_текстового_файла",
    "import-text": "Импорт_координат_из_текстового_файла_Параметры_импорта",
    "import-styles": "Импорт_координат_из_текстового_файла_Импорт_сведений",
    "import-mif": "Импорт_координат_из_MIF_Параметры_импорта_из_MapInfo",
    "land-choice": "Импорт_сведений_из_XML-файла_Параметры_импорта",
    "raster": "Вставить_растр_из_файла",
    "viewer": "Просмотр_графики_контур",
    "export-choice": "Экспортировать",
    "xml-editor": "Редактор_XML_документ",
    "schema": "Открыть_XSD-схему_узел_Reason",
    "print-sections": "Печать_в_Writer",
    "print-sheets": "Печать_чертежа_на_нескольких_листах",
    "join": "Соединить_документы_Writer",
    "font": "Шрифт_подписей_точек",
    "signature-check": "Проверка_ЭЦП",
    "exchange": "Окно_обмена_1024x640",
    "support-mail": "Письмо_в_техническую_поддержку",
    "tips": "Знаете_ли_Вы_что_совет_15",
}

# The main toolbar's rows: the buttons numbered from, up to (their groups kept together).
TOOLBAR_ROWS = [(1, 8), (9, 17), (18, 27)]
TOOLBAR_SHOT = "Главное_окно_вкладка_Титульный"


def places(stem):
    """The window's rectangle and its buttons' (rectangle, tool tip) on the screen's picture."""
    window, buttons = None, []
    for line in stem.with_suffix(".txt").read_text(encoding="utf-8").splitlines():
        kind, rest = line.split(" ", 1)
        parts = rest.split(" ", 4)
        rect = tuple(int(v) for v in parts[:4])
        if kind == "window":
            window = rect
        elif kind == "button":
            buttons.append((rect, parts[4] if len(parts) > 4 else ""))
    return window, buttons


def convert(*args):
    subprocess.run(["convert", *[str(a) for a in args]], check=True)


def palette(source, target):
    # A palette of few colours without dithering keeps the texts sharp and the file small.
    convert(source, "-strip", "+dither", "-colors", "128", f"PNG8:{target}")


def cut(shots, name, out, work):
    stem = shots / f"{SCREEN}-{name}"
    (x, y, w, h), _ = places(stem)
    whole = work / f"{out.stem}-whole.png"
    convert(stem.with_suffix(".png"), "-crop", f"{w}x{h}+{x}+{y}", "+repage", whole)
    palette(whole, out)


def toolbar(shots, out, work):
    """The main toolbar in rows, twice as large, a number under each button."""
    stem = shots / f"{SCREEN}-{TOOLBAR_SHOT}"
    _, buttons = places(stem)
    buttons = sorted((b for b in buttons if b[0][1] < 40), key=lambda b: b[0][0])
    rows = []
    for first, last in TOOLBAR_ROWS:
        row = buttons[first - 1:last]
        left = row[0][0][0] - 2
        right = row[-1][0][0] + row[-1][0][2] + 2
        top = min(b[0][1] for b in row) - 2
        bottom = max(b[0][1] + b[0][3] for b in row) + 2
        strip = work / f"toolbar-{first}.png"
        draw = []
        for n, ((bx, _, bw, _), _) in enumerate(row, start=first):
            # Under the picture, not the arrow of a button with a menu.
            centre = (bx - left + min(bw, 28) / 2) * 2
            draw += ["-draw", f"text {centre - (8 if n > 9 else 4):.0f},{(bottom - top) * 2 + 4} '{n}'"]
        convert(stem.with_suffix(".png"), "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                "-filter", "point", "-resize", "200%", "-background", "white", "-gravity", "north", "-extent",
                f"{(right - left) * 2}x{(bottom - top) * 2 + 30}", "-gravity", "northwest", "-fill", "#1a237e",
                "-font", "DejaVu-Sans-Bold", "-pointsize", "14", *draw, strip)
        rows.append(strip)
    whole = work / "toolbar-whole.png"
    convert("-background", "white", *rows, "-append", whole)
    palette(whole, out)
    for n, (_, tip) in enumerate(buttons, start=1):
        print(f"{n:2} {tip}")


def walk_windows(build, shots, work):
    walk = build / "tests" / "app" / "test_window_walk"
    if not walk.exists():
        sys.exit(f"{walk} is not built (scripts/build)")
    env = dict(os.environ, KVX_SCREENSHOT=str(shots), QT_QPA_PLATFORM="xcb", KVX_SOURCE_DIR=str(ROOT))
    env.setdefault("KVX_REFERENCE_DIR", str(ROOT.parent / "shared" / "reference"))
    run = subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN}x24", str(walk),
                          "--gtest_filter=WindowWalk.*:TipsWalk.*"], env=env, cwd=work, stdout=subprocess.DEVNULL)
    if run.returncode != 0:
        print("the window walk failed; the pictures show the windows as they are", file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--out", default=str(ROOT / "docs" / "user-guide"))
    parser.add_argument("--keep", help="leave the walk's screenshots in this folder")
    parser.add_argument("--shots", help="the screenshots of an earlier walk (KVX_SCREENSHOT)")
    args = parser.parse_args()
    for tool in ("xvfb-run", "convert", "import"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed (packages xvfb, imagemagick)")
    out = Path(args.out).resolve()
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="guide-pictures-") as temporary:
        work = Path(temporary)
        if args.shots:
            shots = Path(args.shots).resolve()
        else:
            shots = Path(args.keep).resolve() if args.keep else work / "shots"
            shots.mkdir(parents=True, exist_ok=True)
            walk_windows(Path(args.build).resolve(), shots, work)
        missing = [s for s in [*PICTURES.values(), TOOLBAR_SHOT] if not (shots / f"{SCREEN}-{s}.txt").exists()]
        if missing:
            sys.exit(f"the walk left no picture of {', '.join(missing)} in {shots}")
        for name, shot in PICTURES.items():
            cut(shots, shot, out / f"{name}.png", work)
        toolbar(shots, out / "toolbar.png", work)
    total = sum(p.stat().st_size for p in out.glob("*.png"))
    print(f"{len(PICTURES) + 1} pictures, {total // 1024} KB in {out}")


if __name__ == "__main__":
    main()
