#!/usr/bin/env python3
"""Write the program's own document templates into resources/print-templates/.

One Writer template (.ott) per printable section (every section but "Содержание") of
each family of names the template lookup tries:
    <key>2017.ott   the sections of schema version 06 (section set B, fields of generation 3)
    <key>.ott       the sections of the other versions (sets A and C, fields of generation 2)
A template is laid out as the paper form of the technical plan: the section's title as its
heading (the title page under "ТЕХНИЧЕСКИЙ ПЛАН" and the object in the genitive), then its
requisites in definition order as numbered, ruled rows of caption and value ("<id>"); the
fields after a separator are one numbered row with the fields as rows under it, a separator
directly followed by another numbers the groups under it "N.1.", "N.2."; a field of several
lines has its value under its caption. Where the printed forms have a value of their own, it
stands in place of its parts: the engineer's full name and address line, the act's customer
and engineer lines, the declaration's composed names and its "V"/"-" marks in ruled boxes.
A table field is a ruled table of its columns: the caption row, repeated on every page, and
a row of the column tags, which the printing repeats once per data row. The title page and
the act end with the engineer's name, a line to sign on and the date. The drawing sections
("План", "Построения") hold a text frame "Чертеж" of 170 × 200 mm in place of their point
tables. The drawing templates are converted by LibreOffice into Word templates (.dot) of the
same name, and a spreadsheet with a frame "Чертеж" of 560 × 380 mm on an A2 sheet, room above it
for the heading the printing writes, into "ЧертежА2.xlt", the Excel template of the drawing
sections.

The group headings of the guidance table are used where their number agrees with the count
of the form; a heading or caption whose number disagrees is told on the standard error and
the form keeps its own number.

The section sets are read from src/definitions/section_sets.cpp, the fields, columns and
guidance from resources/definitions/. The SHA-256 of every template written is added to
resources/print-template-hashes.txt, which keeps those of every earlier release: an installed
template equal to one of them is replaced by the program, one the user changed is kept.

Usage:
    tools/print_templates.py              write the templates (needs soffice for .dot/.xlt)
    tools/print_templates.py --ott-only   write the .ott files only, keep the converted ones
    tools/print_templates.py --check      compare the .ott files with what the definitions make,
                                          and every template with the list of those shipped
"""
import argparse
import hashlib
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
HASHES = os.path.join(ROOT, 'resources', 'print-template-hashes.txt')
DEFS = os.path.join(ROOT, 'resources', 'definitions')

# Kinds printed as a row of caption and value; the others (files, fonts, colours, nested
# records, hidden calculated fields) are left out, separators group, tables are tables.
PRINTED_KINDS = {'Текст', 'ТекстН', 'ТекстДата', 'Дата', 'Время', 'Комбо', 'ГалочкаДа', 'ГалочкаНет'}
# Ids of the program's settings, the electronic document's package and the template itself.
SKIPPED_PREFIXES = ('МП', 'XML', 'ШБ', 'КР')
SKIPPED_IDS = {'КИВыбрать'}
# Separators of the program's own matters: what they hold that the form prints is a row of its own.
UNGROUPED = {'Печать', 'Шаблон документа'}

# The values the printed forms have of their own, in place of their parts: the first part
# found gives its place to the value, the other parts are left out.
COMPOSED = [
    ('КИФИО', ['КИФФам', 'КИФИмя', 'КИФОтч']),
    ('КИАдресПочта', ['КИАдрес', 'КИЭлАдрес']),
    ('АктЗакПолный', ['АктВидЗак', 'АктФЛФам', 'АктФЛИмя', 'АктФЛОтч', 'АктФЛСнилс', 'АктЗакОргНаим', 'АктИЮЛСтрана',
                      'АктЗакКР']),
    ('АктКадИнжПолный', ['АктКИФИО', 'АктКИИмя', 'АктКИОтч']),
    ('АктПочтаПолный', ['АктКИАдресПочта', 'АктКИАдресПочтаЭлектр']),
    ('АктКадИнжАдресПолный', ['АктКИОргКИ', 'АктКИОргКИАдрес']),
    ('ДАдресМОВсе', ['ДАдресМОТип', 'ДАдресМО']),
    ('ДАдресНПВсе', ['ДАдресНПТип', 'ДАдресНП']),
]
# The declaration's choices as "V"/"-" marks, each with the name that goes with it.
MARKS = {
    'ДВид': [('ДВидОбъектаОдин', None), ('ДВидОбъектаДва', None)],
    'ДНазначПом': [('ДНазначПомЖилое', None), ('ДНазначПомНежилое', None), ('ДНазначПомОбИмМногоКв', None),
                   ('ДНазначПомВспомИсп', None)],
    'ДВидПом': [('ДВидПомКомната', None), ('ДВидПомКвартира', None)],
    'ДТипПом': [('ДВидПомСпецЖилФонд', 'ДВидПомСпецЖилФондДоп'), ('ДВидПомНаемДомСоцИсп', None),
                ('ДВидПомНаемДомКомИсп', None)],
    'ДРФ': [('ДРФОдин', None), ('ДРФДва', 'ДСубъектРФИмя'), ('ДРФТри', 'ДМОРФИмя'), ('ДРФЧетыре', 'ДИнострГосРФИмя')],
}
# Fields the marks print beside their boxes: left out where the marks stand.
MARKED_PARTS = {'ДРФ': ['ДРФИмя']}
# The engineer who signs: name and date, of the title page and of the act.
SIGNATURES = {'Титульный': ('КИФИО', 'КИДатаИсп'), 'Акт': ('АктКадИнжПолный', 'АктКИДатаИсп')}
# The title page's object in the genitive: a field of version 06, else the premises.
TITLE_OBJECT = {3: '<ТитулВидОН>', 2: 'помещения'}

FRAME_WIDTH_CM, FRAME_HEIGHT_CM = 17, 20
SHEET_FRAME_WIDTH_CM, SHEET_FRAME_HEIGHT_CM = 56, 38
# Where the sheet's frame stands: room above it for the heading the printing writes there, and
# within the printable area of the A2 page in columns and rows of half a centimetre, which every
# converter rounds alike, so the sheet prints on one page at its scale.
SHEET_FRAME_X_CM, SHEET_FRAME_Y_CM = 0.5, 1.5
SHEET_COLUMNS, SHEET_ROWS = 116, 80
TEXT_WIDTH_CM = 17.0
CAPTION_WIDTH_CM = 7.0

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
    """The section sets A and B of src/definitions/section_sets.cpp, keys as section_keys.h spells them."""
    keys = dict(re.findall(r'char16_t (\w+)\[\] = u"([^"]*)";',
                           open(os.path.join(ROOT, 'src', 'definitions', 'section_keys.h'), encoding='utf-8').read()))
    source = open(os.path.join(ROOT, 'src', 'definitions', 'section_sets.cpp'), encoding='utf-8').read()
    sets = {}
    for name in ('kSetA', 'kSetB'):
        body = source[source.index(name + '[] = {'):]
        body = body[:body.index('};')]
        rows = []
        for m in re.finditer(r'\{(?:section::(\w+)|u"([^"]*)"),\s*((?:u"[^"]*"\s*)+),\s*u"([^"]*)",\s*(\w+),\s*(\w+),'
                             r'\s*(\w+),\s*(\w+)\}', body, re.S):
            key = keys[m.group(1)] if m.group(1) else m.group(2)
            title = ''.join(re.findall(r'u"([^"]*)"', m.group(3)))
            rows.append({'key': key, 'title': title, 'caption': m.group(4), 'drawing': m.group(8) == 'true'})
        if not rows:
            sys.exit('no sections of %s found in section_sets.cpp' % name)
        sets[name] = rows
    return sets


def clean_caption(caption):
    caption = caption.strip()
    while caption[:2] in ('! ', '* '):
        caption = caption[2:].strip()
    return caption


# "2. ", "6.1. ": the number a heading or caption of the form begins with.
NUMBER = re.compile(r'^(\d+(?:\.\d+)*)\.\s+')


def split_number(text):
    m = NUMBER.match(text)
    return (m.group(1), text[m.end():]) if m else (None, text)


def composed_caption(caption):
    """The caption of a value made for the printed forms, without what says so."""
    for tail in (' для печати', ' одной строкой'):
        if caption.endswith(tail):
            caption = caption[:-len(tail)]
    return caption


def mark_label(caption):
    """"Отметка: жилое помещение" and "Отметка «жилое»" are the boxes' "жилое помещение" and "жилое"."""
    m = re.match(r'^Отметка\s*(?::\s*(.*)|«(.*)»)$', caption)
    return (m.group(1) or m.group(2)).strip() if m else caption


def paragraph(style, text):
    return '<text:p text:style-name="%s">%s</text:p>' % (style, escape(text))


def cell(content, style='Cell', span=1):
    spanned = ' table:number-columns-spanned="2"' if span == 2 else ''
    covered = '<table:covered-table-cell/>' if span == 2 else ''
    return ('<table:table-cell table:style-name="%s"%s office:value-type="string">%s</table:table-cell>%s'
            % (style, spanned, content, covered))


# The width of a caption's letters in the heading's bold 10 pt (Times New Roman, or the
# Liberation Serif of its metrics), as a share of the font size: wide letters, capitals, narrow
# letters and the rest, rounded up, so that a word is never cut.
WIDE = set('шщмжюфыдШЩМЖЮФЫДmwMW')
NARROW = set('ijlrtf.,:;!()-«»"\' 1')
HEADING_PT = 10
CELL_PADDING_CM = 0.05


def word_width_cm(word):
    em = sum(0.78 if ch in WIDE else 0.3 if ch in NARROW else 0.7 if ch.isupper() else 0.52 for ch in word)
    return em * HEADING_PT * 2.54 / 72 + 2 * CELL_PADDING_CM


def column_widths(columns):
    """The columns' widths over the text's width by their weights, each at least its caption's
    longest word, which the heading then never cuts."""
    weights = [max(int(c[4] or 0), 1) for c in columns]
    least = [max([word_width_cm(w) for w in clean_caption(c[3]).split()] or [0]) for c in columns]
    if sum(least) >= TEXT_WIDTH_CM:
        return [TEXT_WIDTH_CM * m / sum(least) for m in least]
    fixed = set()
    while True:
        free = TEXT_WIDTH_CM - sum(least[k] for k in fixed)
        share = sum(weights[k] for k in range(len(columns)) if k not in fixed)
        widths = [least[k] if k in fixed else free * weights[k] / share for k in range(len(columns))]
        short = {k for k in range(len(columns)) if k not in fixed and widths[k] < least[k]}
        if not short:
            return widths
        fixed |= short


def table_xml(index, columns):
    out = ['<table:table table:name="Таблица%d" table:style-name="Tbl">' % index]
    for k, c in enumerate(columns):
        out.append('<table:table-column table:style-name="Tbl.C%d_%d"/>' % (index, k))
    out.append('<table:table-header-rows><table:table-row>')
    for c in columns:
        out.append(cell(paragraph('Table_20_Heading', clean_caption(c[3]))))
    out.append('</table:table-row></table:table-header-rows><table:table-row>')
    for c in columns:
        out.append(cell(paragraph('Table_20_Contents', '<' + c[2] + '>')))
    out.append('</table:table-row></table:table>')
    widths = ['<style:style style:name="Tbl.C%d_%d" style:family="table-column"><style:table-column-properties '
              'style:column-width="%.3fcm"/></style:style>' % (index, k, w)
              for k, w in enumerate(column_widths(columns))]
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


class Form:
    """The requisites of one section as the form numbers them.

    Nodes: ('field', caption, tag, lines), ('marks', caption, [(label, tag, name tag)]),
    ('table', caption, columns, ids), ('group', caption, [nodes], ids) and
    ('parent', caption, [groups], ids); the ids are those whose guidance gives a heading.
    """

    def __init__(self, section, fields, columns):
        self.rows = [r for r in fields if r[0] == section['key']]
        self.by_id = {r[1]: r for r in fields if r[1]}
        self.columns = columns
        self.drawing = section['drawing']
        self.replaced = {}  # part id -> the composed value's id, or None when left out
        for value, parts in COMPOSED:
            present = [p for p in parts if p in self.by_id and self.by_id[p][0] == section['key']]
            if value in self.by_id and present:
                self.replaced[present[0]] = value
                for p in present[1:]:
                    self.replaced[p] = None
        for choice, parts in MARKED_PARTS.items():
            if choice in self.by_id and any(m in self.by_id for m, _ in MARKS[choice]):
                for p in parts:
                    self.replaced[p] = None
        self.nodes = self.build()

    def field_node(self, r):
        field_id = r[1]
        if field_id in MARKS:
            marks = [(mark_label(clean_caption(self.by_id[m][2])), m, n if n in self.by_id else None)
                     for m, n in MARKS[field_id] if m in self.by_id]
            if marks:
                return ('marks', clean_caption(r[2]), marks)
        lines = int(r[5]) if r[5].strip().isdigit() else 1
        if field_id in self.replaced:
            value = self.replaced[field_id]
            if value is None:
                return None
            return ('field', composed_caption(clean_caption(self.by_id[value][2])), value, lines)
        if not printed(r):
            return None
        return ('field', clean_caption(r[2]), field_id, lines if r[4] == 'Текст' else 1)

    def table_node(self, r):
        if self.drawing or skipped(r[1]):
            return None
        cols = [c for c in self.columns if c[1] == r[1] and int(c[4] or 0) > 0]
        if not cols:
            return None
        return ('table', clean_caption(r[2]), cols, [r[1]] + [c[2] for c in cols])

    def build(self):
        top, parent, group = [], None, None
        rows = self.rows
        for i, r in enumerate(rows):
            kind = r[4]
            if kind == 'Разделитель':
                caption = clean_caption(r[2])
                if caption in UNGROUPED:
                    group, parent = None, None
                    continue
                directly_followed = i + 1 < len(rows) and rows[i + 1][4] == 'Разделитель'
                if directly_followed:
                    parent = ('parent', caption, [], [r[1]] if r[1] else [])
                    top.append(parent)
                    group = None
                    continue
                group = ('group', caption, [], [r[1]] if r[1] else [])
                (parent[2] if parent else top).append(group)
                continue
            if kind == 'Таблица':
                node = self.table_node(r)
                if node is None:
                    continue
                (group[2] if group else (parent[2] if parent else top)).append(node)
                if group:
                    group[3].extend(node[3])
                # What follows a table, up to the next separator, is the form's own row again.
                group, parent = None, None
                continue
            node = self.field_node(r)
            if node is None:
                continue
            if group:
                group[2].append(node)
                group[3].append(node[2] if node[0] == 'field' else r[1])
            else:
                top.append(node)

        def kept(nodes):
            out = []
            for n in nodes:
                if n[0] in ('group', 'parent'):
                    children = kept(n[2])
                    if children:
                        out.append((n[0], n[1], children, n[3]))
                else:
                    out.append(n)
            return out
        return kept(top)


class Guidance:
    def __init__(self, name, section_key):
        rows = read_table(name, 4)
        self.headings = {r[1]: r[3].strip() for r in rows if r[0] == section_key and r[1] and r[3].strip()}

    def heading(self, ids):
        for i in ids:
            if i in self.headings:
                return self.headings[i]
        return None


class Writer:
    """Writes the numbered rows of a form into ruled tables of caption and value."""

    def __init__(self, section, guidance):
        self.section = section
        self.guidance = guidance
        self.body, self.styles = [], []
        self.rows = []  # rows of the requisites table being written
        self.requisites = 0
        self.tables = 0

    def warn(self, text):
        print('%s: %s' % (self.section['key'], text), file=sys.stderr)

    def numbered(self, number, caption, ids=()):
        """The caption of a numbered row: the guidance's heading when it agrees with the number."""
        heading = self.guidance.heading(ids) if ids else None
        own, caption = split_number(caption)
        if own is not None and own != number:
            self.warn('"%s" is numbered %s in the form' % (caption, number))
        if heading:
            given, text = split_number(heading)
            if given is None or given == number:
                caption = text
            else:
                self.warn('the heading "%s" is numbered %s in the form' % (heading, number))
        return '%s. %s' % (number, caption)

    def flush(self):
        if not self.rows:
            return
        self.requisites += 1
        self.body.append('<table:table table:name="Реквизиты%d" table:style-name="Req">'
                         '<table:table-column table:style-name="Req.A"/><table:table-column table:style-name="Req.B"/>'
                         '%s</table:table>' % (self.requisites, ''.join(self.rows)))
        self.rows = []

    def row(self, *cells):
        self.rows.append('<table:table-row>%s</table:table-row>' % ''.join(cells))

    def caption_row(self, text, style):
        self.row(cell(paragraph(style, text), span=2))

    def field(self, caption, tag, lines, style):
        if lines > 1:
            if not caption.endswith(':'):
                caption += ':'
            self.caption_row(caption, style)
            self.row(cell(paragraph('Value', '<%s>' % tag), span=2))
        else:
            self.row(cell(paragraph(style, caption)), cell(paragraph('Value', '<%s>' % tag)))

    def marks(self, caption, marks, style):
        boxes = ''.join('<table:table-row>%s%s</table:table-row>'
                        % (cell(paragraph('Mark', '<%s>' % tag), 'Box'),
                           cell(paragraph('Value', label + (': <%s>' % name if name else '')), 'Label'))
                        for label, tag, name in marks)
        inner = ('<table:table table:name="Отметки%d_%d" table:style-name="Boxes"><table:table-column '
                 'table:style-name="Boxes.A"/><table:table-column table:style-name="Boxes.B"/>%s</table:table>'
                 % (self.requisites + 1, len(self.rows), boxes))
        self.row(cell(paragraph(style, caption)), cell(inner))

    def table(self, node):
        self.flush()
        self.tables += 1
        t, s = table_xml(self.tables, node[2])
        self.body.append(t)
        self.styles.append(s)

    def item(self, node, caption, style):
        """A node under its caption (already numbered where the form numbers it)."""
        kind = node[0]
        if kind == 'field':
            self.field(caption, node[2], node[3], style)
        elif kind == 'marks':
            self.marks(caption, node[2], style)
        elif kind == 'table':
            self.caption_row(caption, style)
            self.table(node)

    def group(self, number, node):
        self.caption_row(self.numbered(number, node[1], node[3]), 'Requisite')
        after_content = False
        for child in node[2]:
            if child[0] == 'table':
                if after_content:
                    self.caption_row(child[1], 'Subrequisite')
                self.table(child)
            else:
                self.item(child, child[1], 'Subrequisite')
            after_content = True

    def write(self, nodes):
        for k, node in enumerate(nodes, 1):
            number = str(k)
            if node[0] == 'parent':
                self.caption_row(self.numbered(number, node[1], node[3]), 'Requisite')
                for m, child in enumerate(node[2], 1):
                    sub = '%s.%d' % (number, m)
                    if child[0] == 'group':
                        self.group(sub, child)
                    else:
                        self.item(child, self.numbered(sub, child[1], child[3] if child[0] == 'table' else ()),
                                  'Requisite')
            elif node[0] == 'group':
                self.group(number, node)
            else:
                ids = node[3] if node[0] == 'table' else ()
                self.item(node, self.numbered(number, node[1], ids), 'Requisite')
        self.flush()

    def signature(self, name, caption, date, date_caption):
        """The engineer's name, a line to sign on and the date, each over what it is."""
        gap = cell(paragraph('Value', ''), 'Plain')
        self.body.append('<table:table table:name="Подпись" table:style-name="Sign">%s<table:table-row>%s</table:table-row>'
                         '<table:table-row>%s</table:table-row></table:table>'
                         % (''.join('<table:table-column table:style-name="Sign.%s"/>' % c for c in 'ABCBD'),
                            cell(paragraph('Value', '<%s>' % name), 'Line') + gap
                            + cell(paragraph('Value', ''), 'Line') + gap
                            + cell(paragraph('Value', '<%s>' % date), 'Line'),
                            cell(paragraph('Under', caption), 'Plain') + gap + cell(paragraph('Under', ''), 'Plain')
                            + gap + cell(paragraph('Under', date_caption), 'Plain')))


def section_body(section, fields, columns, guidance, generation):
    form = Form(section, fields, columns)
    w = Writer(section, guidance)
    if section['key'] == 'Титульный':
        w.body.append(paragraph('Title', 'ТЕХНИЧЕСКИЙ ПЛАН'))
        w.body.append(paragraph('Subtitle', TITLE_OBJECT[generation]))
    w.body.append(paragraph('Heading_20_1', section['title']))
    w.write(form.nodes)
    if section['key'] in SIGNATURES:
        name, date = SIGNATURES[section['key']]
        by_id = form.by_id
        w.signature(name, composed_caption(clean_caption(by_id[name][2])), date, clean_caption(by_id[date][2]))
    if section['drawing']:
        w.body.append('<text:p text:style-name="Standard"><draw:frame draw:style-name="Frame" draw:name="Чертеж" '
                      'text:anchor-type="paragraph" svg:width="%dcm" svg:height="%dcm" draw:z-index="0">'
                      '<draw:text-box><text:p text:style-name="Standard">Чертеж</text:p></draw:text-box>'
                      '</draw:frame></text:p>' % (FRAME_WIDTH_CM, FRAME_HEIGHT_CM))
    return ''.join(w.body), ''.join(w.styles)


def text_styles():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-styles %s>%s<office:styles>'
            '<style:default-style style:family="paragraph"><style:paragraph-properties fo:margin-top="0cm" '
            'fo:margin-bottom="0.1cm"/><style:text-properties style:font-name="Times New Roman" fo:font-size="12pt" '
            'fo:language="ru" fo:country="RU"/></style:default-style>'
            '<style:style style:name="Standard" style:family="paragraph" style:class="text"><style:text-properties '
            'style:font-name="Times New Roman" fo:font-size="12pt"/></style:style>'
            '<style:style style:name="Title" style:family="paragraph" style:parent-style-name="Standard">'
            '<style:paragraph-properties fo:text-align="center" fo:margin-top="1cm" fo:margin-bottom="0.2cm" '
            'fo:keep-with-next="always"/><style:text-properties fo:font-size="16pt" fo:font-weight="bold"/>'
            '</style:style>'
            '<style:style style:name="Subtitle" style:family="paragraph" style:parent-style-name="Standard">'
            '<style:paragraph-properties fo:text-align="center" fo:margin-bottom="0.5cm" fo:keep-with-next="always"/>'
            '<style:text-properties fo:font-size="14pt" fo:font-weight="bold"/></style:style>'
            '<style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph" '
            'style:parent-style-name="Standard" style:next-style-name="Standard" style:default-outline-level="1">'
            '<style:paragraph-properties fo:text-align="center" fo:margin-bottom="0.3cm" fo:keep-with-next="always"/>'
            '<style:text-properties fo:font-size="14pt" fo:font-weight="bold"/></style:style>'
            '<style:style style:name="Requisite" style:family="paragraph" style:parent-style-name="Standard">'
            '<style:paragraph-properties fo:margin-bottom="0cm" fo:keep-with-next="always"/>'
            '<style:text-properties fo:font-size="11pt"/></style:style>'
            '<style:style style:name="Subrequisite" style:family="paragraph" style:parent-style-name="Requisite">'
            '<style:paragraph-properties fo:margin-left="0.4cm"/></style:style>'
            '<style:style style:name="Value" style:family="paragraph" style:parent-style-name="Standard">'
            '<style:paragraph-properties fo:margin-bottom="0cm"/><style:text-properties fo:font-size="11pt"/>'
            '</style:style>'
            '<style:style style:name="Mark" style:family="paragraph" style:parent-style-name="Value">'
            '<style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-weight="bold"/>'
            '</style:style>'
            '<style:style style:name="Under" style:family="paragraph" style:parent-style-name="Standard">'
            '<style:paragraph-properties fo:text-align="center" fo:margin-bottom="0cm"/>'
            '<style:text-properties fo:font-size="8pt"/></style:style>'
            '<style:style style:name="Table_20_Contents" style:display-name="Table Contents" style:family="paragraph" '
            'style:parent-style-name="Standard"><style:paragraph-properties fo:margin-bottom="0cm"/>'
            '<style:text-properties fo:font-size="10pt"/></style:style>'
            '<style:style style:name="Table_20_Heading" style:display-name="Table Heading" style:family="paragraph" '
            'style:parent-style-name="Table_20_Contents"><style:paragraph-properties fo:text-align="center"/>'
            '<style:text-properties fo:font-weight="bold" fo:hyphenate="true" fo:hyphenation-remain-char-count="2" '
            'fo:hyphenation-push-char-count="2"/></style:style>'
            '</office:styles><office:automatic-styles><style:page-layout style:name="Page">'
            '<style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait" '
            'fo:margin-top="2cm" fo:margin-bottom="1.5cm" fo:margin-left="2cm" fo:margin-right="2cm"/>'
            '<style:footer-style><style:header-footer-properties fo:min-height="0.5cm" fo:margin-top="0.3cm"/>'
            '</style:footer-style></style:page-layout>'
            '</office:automatic-styles><office:master-styles><style:master-page style:name="Standard" '
            'style:page-layout-name="Page"/></office:master-styles></office:document-styles>' % (NS, FONTS))


def text_content(body, column_styles):
    ruled = 'fo:border="0.5pt solid #000000"'
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content %s>%s<office:automatic-styles>'
            '<style:style style:name="Tbl" style:family="table"><style:table-properties style:width="%.1fcm" '
            'table:align="margins" fo:margin-bottom="0.3cm"/></style:style>%s'
            '<style:style style:name="Req" style:family="table"><style:table-properties style:width="%.1fcm" '
            'table:align="margins"/></style:style>'
            '<style:style style:name="Req.A" style:family="table-column"><style:table-column-properties '
            'style:column-width="%.1fcm"/></style:style>'
            '<style:style style:name="Req.B" style:family="table-column"><style:table-column-properties '
            'style:column-width="%.1fcm"/></style:style>'
            '<style:style style:name="Boxes" style:family="table"><style:table-properties style:width="%.1fcm" '
            'table:align="left"/></style:style>'
            '<style:style style:name="Boxes.A" style:family="table-column"><style:table-column-properties '
            'style:column-width="0.7cm"/></style:style>'
            '<style:style style:name="Boxes.B" style:family="table-column"><style:table-column-properties '
            'style:column-width="%.1fcm"/></style:style>'
            '<style:style style:name="Sign" style:family="table"><style:table-properties style:width="%.1fcm" '
            'table:align="margins" fo:margin-top="1cm"/></style:style>'
            '<style:style style:name="Sign.A" style:family="table-column"><style:table-column-properties '
            'style:column-width="7.5cm"/></style:style>'
            '<style:style style:name="Sign.B" style:family="table-column"><style:table-column-properties '
            'style:column-width="0.5cm"/></style:style>'
            '<style:style style:name="Sign.C" style:family="table-column"><style:table-column-properties '
            'style:column-width="4cm"/></style:style>'
            '<style:style style:name="Sign.D" style:family="table-column"><style:table-column-properties '
            'style:column-width="4.5cm"/></style:style>'
            '<style:style style:name="Cell" style:family="table-cell"><style:table-cell-properties fo:padding="0.05cm" '
            '%s/></style:style>'
            '<style:style style:name="Box" style:family="table-cell"><style:table-cell-properties '
            'style:vertical-align="middle" fo:padding="0.02cm" %s/></style:style>'
            '<style:style style:name="Label" style:family="table-cell"><style:table-cell-properties '
            'fo:padding-left="0.15cm" fo:border="none"/></style:style>'
            '<style:style style:name="Line" style:family="table-cell"><style:table-cell-properties '
            'fo:padding-left="0.2cm" fo:padding-right="0.2cm" fo:border-bottom="0.5pt solid #000000"/></style:style>'
            '<style:style style:name="Plain" style:family="table-cell"><style:table-cell-properties '
            'fo:border="none"/></style:style>'
            '<style:style style:name="Frame" style:family="graphic"><style:graphic-properties style:wrap="none" '
            'style:vertical-pos="top" style:horizontal-pos="center" style:horizontal-rel="paragraph" '
            'fo:border="0.5pt solid #000000" draw:fill="none" draw:stroke="solid" svg:stroke-color="#000000" '
            'fo:background-color="transparent" style:background-transparency="100%%"/></style:style>'
            '</office:automatic-styles><office:body><office:text>%s</office:text></office:body>'
            '</office:document-content>'
            % (NS, FONTS, TEXT_WIDTH_CM, column_styles, TEXT_WIDTH_CM, CAPTION_WIDTH_CM,
               TEXT_WIDTH_CM - CAPTION_WIDTH_CM, TEXT_WIDTH_CM - CAPTION_WIDTH_CM - 0.3,
               TEXT_WIDTH_CM - CAPTION_WIDTH_CM - 1.0, TEXT_WIDTH_CM, ruled, ruled, body))


def sheet_content():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content %s>%s<office:automatic-styles>'
            '<style:style style:name="co1" style:family="table-column"><style:table-column-properties '
            'style:column-width="0.5cm"/></style:style>'
            '<style:style style:name="ro1" style:family="table-row"><style:table-row-properties '
            'style:row-height="0.5cm" style:use-optimal-row-height="false"/></style:style>'
            '<style:style style:name="ta1" style:family="table" style:master-page-name="A2"><style:table-properties '
            'table:display="true"/></style:style>'
            '<style:style style:name="gr1" style:family="graphic"><style:graphic-properties draw:stroke="solid" '
            'svg:stroke-width="0.02cm" svg:stroke-color="#000000" draw:fill="none" '
            'draw:textarea-horizontal-align="center" '
            'draw:textarea-vertical-align="middle"/></style:style>'
            '</office:automatic-styles><office:body><office:spreadsheet><table:table table:name="Чертеж" '
            'table:style-name="ta1"><table:shapes><draw:frame draw:style-name="gr1" draw:name="Чертеж" '
            'draw:z-index="0" svg:x="%scm" svg:y="%scm" svg:width="%dcm" svg:height="%dcm"><draw:text-box>'
            '<text:p>Чертеж</text:p></draw:text-box></draw:frame></table:shapes>'
            '<table:table-column table:style-name="co1" table:number-columns-repeated="%d"/>'
            '<table:table-row table:style-name="ro1" table:number-rows-repeated="%d"><table:table-cell '
            'table:number-columns-repeated="%d"/></table:table-row></table:table></office:spreadsheet></office:body>'
            '</office:document-content>' % (NS, FONTS, SHEET_FRAME_X_CM, SHEET_FRAME_Y_CM, SHEET_FRAME_WIDTH_CM,
                                            SHEET_FRAME_HEIGHT_CM, SHEET_COLUMNS, SHEET_ROWS, SHEET_COLUMNS))


def sheet_styles():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-styles %s>%s<office:styles>'
            '<style:default-style style:family="table-cell"><style:text-properties style:font-name="Times New Roman" '
            'fo:font-size="10pt" fo:language="ru" fo:country="RU"/></style:default-style></office:styles>'
            '<office:automatic-styles><style:page-layout style:name="A2Layout"><style:page-layout-properties '
            'fo:page-width="59.4cm" fo:page-height="42cm" style:print-orientation="landscape" fo:margin-top="1cm" '
            'fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm"/></style:page-layout>'
            '</office:automatic-styles><office:master-styles><style:master-page style:name="A2" '
            'style:page-layout-name="A2Layout"><style:header style:display="false"/><style:footer '
            'style:display="false"/></style:master-page></office:master-styles></office:document-styles>'
            % (NS, FONTS))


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


def record_hashes(folder):
    """Adds the SHA-256 of every template in the folder to the list of those ever shipped."""
    lines = []
    if os.path.exists(HASHES):
        lines = [line.rstrip('\n') for line in open(HASHES, encoding='utf-8')]
    known = {line for line in lines if line and not line.startswith('#')}
    if not lines:
        lines = ['# The SHA-256 of every program template ever shipped, and its name: an installed template',
                 '# equal to one of them is replaced by the template shipped now. Written by tools/print_templates.py.']
    for name in sorted(os.listdir(folder)):
        digest = hashlib.sha256(open(os.path.join(folder, name), 'rb').read()).hexdigest()
        line = '%s %s' % (digest, name)
        if line not in known:
            lines.append(line)
            known.add(line)
    with open(HASHES, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


def write_text_templates(out):
    """Writes the .ott files into `out`; returns the drawing sections' ones."""
    sets = section_sets()
    families = [('2017', sets['kSetB'], 3, 'guidance-b.txt'), ('', sets['kSetA'], 2, 'guidance-a.txt')]
    drawings = []
    for suffix, sections, generation, guidance in families:
        fields = read_table('fields-%d.txt' % generation, 20)
        columns = read_table('columns-%d.txt' % generation, 11)
        for section in sections:
            if section['key'] == 'Содержание':
                continue
            body, column_styles = section_body(section, fields, columns, Guidance(guidance, section['key']),
                                               generation)
            path = os.path.join(out, section['key'] + suffix + '.ott')
            write_package(path, 'application/vnd.oasis.opendocument.text-template', text_content(body, column_styles),
                          text_styles())
            if section['drawing']:
                drawings.append(path)
    return drawings


def check():
    """0 when the shipped .ott files are what the definitions make and every template is listed."""
    faults = []
    with tempfile.TemporaryDirectory() as work:
        write_text_templates(work)
        made = sorted(os.listdir(work))
        shipped = sorted(n for n in os.listdir(OUT) if n.endswith('.ott'))
        if made != shipped:
            faults.append('templates made %s, shipped %s' % (made, shipped))
        for name in made:
            if name in shipped:
                a = zipfile.ZipFile(os.path.join(work, name))
                b = zipfile.ZipFile(os.path.join(OUT, name))
                for entry in a.namelist():
                    if entry not in b.namelist() or a.read(entry) != b.read(entry):
                        faults.append('%s: %s differs from what the definitions make' % (name, entry))
    listed = set()
    if os.path.exists(HASHES):
        listed = {line.strip() for line in open(HASHES, encoding='utf-8') if line.strip() and not line.startswith('#')}
    for name in sorted(os.listdir(OUT)):
        digest = hashlib.sha256(open(os.path.join(OUT, name), 'rb').read()).hexdigest()
        if '%s %s' % (digest, name) not in listed:
            faults.append('%s is not in %s' % (name, os.path.relpath(HASHES, ROOT)))
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        print('run tools/print_templates.py to write the templates again', file=sys.stderr)
    return 1 if faults else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    action = parser.add_mutually_exclusive_group()
    action.add_argument('--ott-only', action='store_true', help='write the .ott files only')
    action.add_argument('--check', action='store_true', help='compare the shipped templates with the definitions')
    args = parser.parse_args()
    if args.check:
        return check()

    # Written beside the folder and put in its place when all is there, so a failed run keeps
    # the templates as they were.
    out = OUT + '.new'
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    if os.path.isdir(OUT):
        record_hashes(OUT)  # what the folder holds was shipped
    drawings = write_text_templates(out)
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
    record_hashes(OUT)
    return 0


if __name__ == '__main__':
    sys.exit(main())
