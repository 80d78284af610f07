#!/usr/bin/env python3
"""Write the program's own document templates into resources/print-templates/.

One Writer template (.ott) per printable section (every section but "Содержание") of
each family of names the template lookup tries:
    <key>2017.ott   the sections of schema version 06 (section set B, fields of generation 3)
    <key>.ott       the sections of the other versions (sets A and C, fields of generation 2)
A template holds the section's title, a heading per separator, a line "caption: <id>" per
printed field and a table per table field: a row of the column captions and a row of the
column tags, which the printing repeats once per data row. The drawing sections ("План",
"Построения") hold a text frame "Чертеж" of 170 × 200 mm in place of their point tables.
The drawing templates are converted by LibreOffice into Word templates (.dot) of the same
name, and a spreadsheet with a frame "Чертеж" of 560 × 380 mm on an A2 sheet into
"ЧертежА2.xlt", the Excel template of the drawing sections.

The section sets are read from src/definitions/section_sets.cpp, the fields and columns
from resources/definitions/.

Usage:
    tools/print_templates.py              write the templates (needs soffice for .dot/.xlt)
    tools/print_templates.py --ott-only   write the .ott files only, keep the converted ones
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'resources', 'print-templates')
DEFS = os.path.join(ROOT, 'resources', 'definitions')

# Kinds printed as "caption: <id>"; the others (files, fonts, colours, nested records, hidden
# calculated fields) are left out, separators become headings, tables tables.
PRINTED_KINDS = {'Текст', 'ТекстН', 'ТекстДата', 'Дата', 'Время', 'Комбо', 'ГалочкаДа', 'ГалочкаНет'}
# Ids of the program's settings, the electronic document's package and the template itself.
SKIPPED_PREFIXES = ('МП', 'XML', 'ШБ', 'КР')
SKIPPED_IDS = {'КИВыбрать'}

FRAME_WIDTH_CM, FRAME_HEIGHT_CM = 17, 20
SHEET_FRAME_WIDTH_CM, SHEET_FRAME_HEIGHT_CM = 56, 38
TEXT_WIDTH_CM = 17.0

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
      'xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" '
      'xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.3"')

FONTS = ('<office:font-face-decls><style:font-face style:name="Times New Roman" '
         'svg:font-family="&apos;Times New Roman&apos;" style:font-family-generic="roman" '
         'style:font-pitch="variable"/></office:font-face-decls>')


def read_table(name, width):
    text = ''.join(line.rstrip('\n') for line in open(os.path.join(DEFS, name), encoding='utf-8')
                   if line.strip() and not line.startswith('#'))
    items = text.split("'")
    return [items[i * width:(i + 1) * width] for i in range(len(items) // width)]


def section_sets():
    source = open(os.path.join(ROOT, 'src', 'definitions', 'section_sets.cpp'), encoding='utf-8').read()
    sets = {}
    for name in ('kSetA', 'kSetB'):
        body = source[source.index(name + '[] = {'):]
        body = body[:body.index('};')]
        rows = []
        for m in re.finditer(r'\{u"([^"]*)",\s*((?:u"[^"]*"\s*)+),\s*u"([^"]*)",\s*(\w+),\s*(\w+),\s*(\w+),\s*(\w+)\}',
                             body, re.S):
            title = ''.join(re.findall(r'u"([^"]*)"', m.group(2)))
            rows.append({'key': m.group(1), 'title': title, 'caption': m.group(3), 'drawing': m.group(7) == 'true'})
        sets[name] = rows
    return sets


def clean_caption(caption):
    caption = caption.strip()
    while caption[:2] in ('! ', '* '):
        caption = caption[2:].strip()
    return caption


def paragraph(style, text):
    return '<text:p text:style-name="%s">%s</text:p>' % (style, escape(text))


def field_line(caption, field_id):
    caption = clean_caption(caption)
    if re.search(r'\d:$', caption):
        label = caption  # "Масштаб 1:" reads "Масштаб 1:500"
    elif caption.endswith(':'):
        label = caption + ' '
    else:
        label = caption + ': '
    return paragraph('Standard', label + '<' + field_id + '>')


def table_xml(index, columns):
    total = sum(max(int(c[4] or 0), 1) for c in columns)
    out = ['<table:table table:name="Таблица%d" table:style-name="Tbl">' % index]
    for k, c in enumerate(columns):
        out.append('<table:table-column table:style-name="Tbl.C%d_%d"/>' % (index, k))
    out.append('<table:table-header-rows><table:table-row>')
    for c in columns:
        out.append('<table:table-cell table:style-name="Cell" office:value-type="string">%s</table:table-cell>'
                   % paragraph('Table_20_Heading', clean_caption(c[3])))
    out.append('</table:table-row></table:table-header-rows><table:table-row>')
    for c in columns:
        out.append('<table:table-cell table:style-name="Cell" office:value-type="string">%s</table:table-cell>'
                   % paragraph('Table_20_Contents', '<' + c[2] + '>'))
    out.append('</table:table-row></table:table>')
    widths = ['<style:style style:name="Tbl.C%d_%d" style:family="table-column"><style:table-column-properties '
              'style:column-width="%.3fcm"/></style:style>'
              % (index, k, TEXT_WIDTH_CM * max(int(c[4] or 0), 1) / total) for k, c in enumerate(columns)]
    return ''.join(out), ''.join(widths)


def skipped(field_id):
    return not field_id or field_id in SKIPPED_IDS or field_id.startswith(SKIPPED_PREFIXES)


def printed(row):
    kind, field_id, size = row[4], row[1], row[5]
    if skipped(field_id):
        return False
    if kind == 'ТекстН' and size.strip() in ('', '0'):
        return False  # hidden: a value the printed forms read through their own tags
    return kind in PRINTED_KINDS


def section_body(section, fields, columns):
    rows = [r for r in fields if r[0] == section['key']]
    body, styles = [paragraph('Heading_20_1', section['title'])], []
    heading = None
    tables = 0
    for r in rows:
        kind, caption = r[4], clean_caption(r[2])
        if kind == 'Разделитель':
            heading = caption or None
            continue
        if kind == 'Таблица':
            if section['drawing'] or skipped(r[1]):
                heading = None  # the separator of a table left out goes with it
                continue
            cols = [c for c in columns if c[1] == r[1] and int(c[4] or 0) > 0]
            if not cols:
                continue
            if heading:
                body.append(paragraph('Heading_20_2', heading))
            if caption and caption != heading:
                body.append(paragraph('Table_20_Caption', caption))
            heading = None
            tables += 1
            t, s = table_xml(tables, cols)
            body.append(t)
            styles.append(s)
            continue
        if not printed(r):
            continue
        if heading:
            body.append(paragraph('Heading_20_2', heading))
            heading = None
        body.append(field_line(r[2], r[1]))
    if section['drawing']:
        body.append('<text:p text:style-name="Standard"><draw:frame draw:style-name="Frame" draw:name="Чертеж" '
                    'text:anchor-type="paragraph" svg:width="%dcm" svg:height="%dcm" draw:z-index="0">'
                    '<draw:text-box><text:p text:style-name="Standard">Чертеж</text:p></draw:text-box>'
                    '</draw:frame></text:p>' % (FRAME_WIDTH_CM, FRAME_HEIGHT_CM))
    return ''.join(body), ''.join(styles)


def text_styles():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-styles %s>%s<office:styles>'
            '<style:default-style style:family="paragraph"><style:paragraph-properties fo:margin-top="0cm" '
            'fo:margin-bottom="0.1cm"/><style:text-properties style:font-name="Times New Roman" fo:font-size="12pt" '
            'fo:language="ru" fo:country="RU"/></style:default-style>'
            '<style:style style:name="Standard" style:family="paragraph" style:class="text"><style:text-properties '
            'style:font-name="Times New Roman" fo:font-size="12pt"/></style:style>'
            '<style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph" '
            'style:parent-style-name="Standard" style:next-style-name="Standard" style:default-outline-level="1">'
            '<style:paragraph-properties fo:text-align="center" fo:margin-bottom="0.3cm" fo:keep-with-next="always"/>'
            '<style:text-properties fo:font-size="14pt" fo:font-weight="bold"/></style:style>'
            '<style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph" '
            'style:parent-style-name="Standard" style:next-style-name="Standard" style:default-outline-level="2">'
            '<style:paragraph-properties fo:margin-top="0.3cm" fo:keep-with-next="always"/>'
            '<style:text-properties fo:font-weight="bold"/></style:style>'
            '<style:style style:name="Table_20_Caption" style:display-name="Table Caption" style:family="paragraph" '
            'style:parent-style-name="Standard"><style:paragraph-properties fo:keep-with-next="always"/>'
            '<style:text-properties fo:font-style="italic"/></style:style>'
            '<style:style style:name="Table_20_Contents" style:display-name="Table Contents" style:family="paragraph" '
            'style:parent-style-name="Standard"><style:paragraph-properties fo:margin-bottom="0cm"/>'
            '<style:text-properties fo:font-size="10pt"/></style:style>'
            '<style:style style:name="Table_20_Heading" style:display-name="Table Heading" style:family="paragraph" '
            'style:parent-style-name="Table_20_Contents"><style:paragraph-properties fo:text-align="center"/>'
            '<style:text-properties fo:font-weight="bold"/></style:style>'
            '</office:styles><office:automatic-styles><style:page-layout style:name="Page">'
            '<style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait" '
            'fo:margin-top="2cm" fo:margin-bottom="2cm" fo:margin-left="2cm" fo:margin-right="2cm"/></style:page-layout>'
            '</office:automatic-styles><office:master-styles><style:master-page style:name="Standard" '
            'style:page-layout-name="Page"/></office:master-styles></office:document-styles>' % (NS, FONTS))


def text_content(body, column_styles):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content %s>%s<office:automatic-styles>'
            '<style:style style:name="Tbl" style:family="table"><style:table-properties style:width="%.1fcm" '
            'table:align="margins" fo:margin-bottom="0.2cm"/></style:style>%s'
            '<style:style style:name="Cell" style:family="table-cell"><style:table-cell-properties fo:padding="0.05cm" '
            'fo:border="0.5pt solid #000000"/></style:style>'
            '<style:style style:name="Frame" style:family="graphic"><style:graphic-properties style:wrap="none" '
            'style:vertical-pos="top" style:horizontal-pos="center" style:horizontal-rel="paragraph" '
            'fo:border="0.5pt solid #000000" draw:fill="none" draw:stroke="solid" svg:stroke-color="#000000" '
            'fo:background-color="transparent" style:background-transparency="100%%"/></style:style>'
            '</office:automatic-styles><office:body><office:text>%s</office:text></office:body>'
            '</office:document-content>' % (NS, FONTS, TEXT_WIDTH_CM, column_styles, body))


def sheet_content():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content %s>%s<office:automatic-styles>'
            '<style:style style:name="ta1" style:family="table" style:master-page-name="A2"><style:table-properties '
            'table:display="true"/></style:style>'
            '<style:style style:name="gr1" style:family="graphic"><style:graphic-properties draw:stroke="solid" '
            'svg:stroke-width="0.02cm" draw:fill="none" draw:textarea-horizontal-align="center" '
            'draw:textarea-vertical-align="middle"/></style:style>'
            '</office:automatic-styles><office:body><office:spreadsheet><table:table table:name="Чертеж" '
            'table:style-name="ta1"><table:shapes><draw:frame draw:style-name="gr1" draw:name="Чертеж" '
            'draw:z-index="0" svg:x="1cm" svg:y="1cm" svg:width="%dcm" svg:height="%dcm"><draw:text-box>'
            '<text:p>Чертеж</text:p></draw:text-box></draw:frame></table:shapes><table:table-column/>'
            '<table:table-row><table:table-cell/></table:table-row></table:table></office:spreadsheet></office:body>'
            '</office:document-content>' % (NS, FONTS, SHEET_FRAME_WIDTH_CM, SHEET_FRAME_HEIGHT_CM))


def sheet_styles():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-styles %s>%s<office:styles>'
            '<style:default-style style:family="table-cell"><style:text-properties style:font-name="Times New Roman" '
            'fo:font-size="10pt" fo:language="ru" fo:country="RU"/></style:default-style></office:styles>'
            '<office:automatic-styles><style:page-layout style:name="A2Layout"><style:page-layout-properties '
            'fo:page-width="59.4cm" fo:page-height="42cm" style:print-orientation="landscape" fo:margin-top="1cm" '
            'fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm"/></style:page-layout>'
            '</office:automatic-styles><office:master-styles><style:master-page style:name="A2" '
            'style:page-layout-name="A2Layout"/></office:master-styles></office:document-styles>' % (NS, FONTS))


def manifest(media):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<manifest:manifest '
            'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
            '<manifest:file-entry manifest:full-path="/" manifest:media-type="%s"/>'
            '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
            '<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>'
            '</manifest:manifest>' % media)


def write_package(path, media, content, styles):
    def add(z, name, data, method):
        info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
        info.compress_type = method
        z.writestr(info, data)
    with zipfile.ZipFile(path, 'w') as z:
        add(z, 'mimetype', media, zipfile.ZIP_STORED)
        add(z, 'content.xml', content, zipfile.ZIP_DEFLATED)
        add(z, 'styles.xml', styles, zipfile.ZIP_DEFLATED)
        add(z, 'META-INF/manifest.xml', manifest(media), zipfile.ZIP_DEFLATED)


def convert(sources, extension, folder):
    """Converts the files with LibreOffice into `folder` under their own base names."""
    with tempfile.TemporaryDirectory() as work:
        profile = 'file://' + os.path.join(work, 'profile')
        subprocess.run(['soffice', '-env:UserInstallation=' + profile, '--headless', '--norestore',
                        '--convert-to', extension, '--outdir', folder] + sources,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--ott-only', action='store_true', help='write the .ott files only')
    args = parser.parse_args()

    sets = section_sets()
    families = [('2017', sets['kSetB'], 3), ('', sets['kSetA'], 2)]
    # Written beside the folder and put in its place when all is there, so a failed run keeps
    # the templates as they were.
    out = OUT + '.new'
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    drawings = []
    for suffix, sections, generation in families:
        fields = read_table('fields-%d.txt' % generation, 20)
        columns = read_table('columns-%d.txt' % generation, 11)
        for section in sections:
            if section['key'] == 'Содержание':
                continue
            body, column_styles = section_body(section, fields, columns)
            path = os.path.join(out, section['key'] + suffix + '.ott')
            write_package(path, 'application/vnd.oasis.opendocument.text-template', text_content(body, column_styles),
                          text_styles())
            if section['drawing']:
                drawings.append(path)
    if not args.ott_only:
        convert(drawings, 'dot', out)
        with tempfile.TemporaryDirectory() as work:
            sheet = os.path.join(work, 'ЧертежА2.ots')
            write_package(sheet, 'application/vnd.oasis.opendocument.spreadsheet-template', sheet_content(),
                          sheet_styles())
            convert([sheet], 'xlt', out)
    elif os.path.isdir(OUT):
        for name in os.listdir(OUT):
            if not name.endswith('.ott'):
                shutil.copy(os.path.join(OUT, name), out)
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    os.rename(out, OUT)
    return 0


if __name__ == '__main__':
    sys.exit(main())
