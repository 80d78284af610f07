#!/usr/bin/env python3
"""Writes a small classifier as a Jet 3 database (the form of a kladr.mdb), for the seeds of the
kladr.mdb fuzz target: the catalogue MSysObjects and the tables KLADR, STREET, DOMA and
SOCRBASE, every column text, a few rows each, texts in windows-1251.

    tools/kladr_jet.py OUTPUT
"""
import struct
import sys

PAGE = 2048
TEXT, INT, LONG, OLE = 0x0A, 0x03, 0x04, 0x0B

TABLES = {
    'KLADR': (['NAME', 'SOCR', 'CODE', 'INDEX', 'GNINMB', 'UNO', 'OCATD', 'STATUS'], [
        ['Сахалинская', 'обл', '6500000000000', '693000', '6500', '', '64000000000', '0'],
        ['Южно-Сахалинск', 'г', '6500000100000', '693000', '6501', '', '64401000000', '2'],
        ['Корсаковский', 'р-н', '6500800000000', '694020', '6504', '', '64216000000', '0'],
    ]),
    'STREET': (['NAME', 'SOCR', 'CODE', 'INDEX', 'GNINMB', 'UNO', 'OCATD'], [
        ['Ленина', 'ул', '65000001000000100', '693000', '6501', '', '64401000000'],
        ['Мира', 'пр-кт', '65000001000000200', '693000', '6501', '', '64401000000'],
    ]),
    'DOMA': (['NAME', 'KORP', 'SOCR', 'CODE', 'INDEX', 'GNINMB', 'UNO', 'OCATD'], [
        ['1-9,11', '', 'ДОМ', '6500000100000010000001', '693000', '6501', '', '64401000000'],
    ]),
    'SOCRBASE': (['LEVEL', 'SCNAME', 'SOCRNAME', 'KOD_T_ST'], [
        ['1', 'обл', 'Область', '105'],
        ['5', 'ул', 'Улица', '529'],
    ]),
}


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for b in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


def header_page():
    p = bytearray(PAGE)
    p[0:4] = b'\x00\x01\x00\x00'
    p[4:19] = b'Standard Jet DB'
    struct.pack_into('<I', p, 0x14, 0)  # Jet 3
    plain = bytearray(126)
    struct.pack_into('<H', plain, 0x3c - 0x18, 1251)  # code page
    struct.pack_into('<I', plain, 0x3e - 0x18, 0)  # no database key: pages not encrypted
    p[0x18:0x18 + 126] = rc4(struct.pack('<I', 0x6b39dac7), bytes(plain))
    return bytes(p)


def rows_page(tdef_page, rows):
    """A page of rows stored from its end, with the offsets table of a data page."""
    p = bytearray(PAGE)
    p[0], p[1] = 0x01, 0x01
    struct.pack_into('<I', p, 4, tdef_page)
    struct.pack_into('<H', p, 8, len(rows))
    end = PAGE
    for i, r in enumerate(rows):
        start = end - len(r)
        p[start:end] = r
        struct.pack_into('<H', p, 10 + 2 * i, start)
        end = start
    struct.pack_into('<H', p, 2, end - (10 + 2 * len(rows)))
    return bytes(p)


def column_layout(columns):
    """(type, fixed offset or var index, length, fixed) per column."""
    out, fixed_at, var_at = [], 0, 0
    for _, kind in columns:
        if kind in (TEXT, OLE):
            out.append((kind, var_at, 255 if kind == TEXT else 0, False))
            var_at += 1
        else:
            size = 2 if kind == INT else 4
            out.append((kind, fixed_at, size, True))
            fixed_at += size
    return out


def tdef_page(columns, num_rows, used, free, system=False):
    layout = column_layout(columns)
    p = bytearray(PAGE)
    p[0], p[1] = 0x02, 0x01
    p[2:4] = b'VC'
    body = bytearray()
    nvar = sum(1 for c in layout if not c[3])
    body += struct.pack('<IIIBHHHIIII', 0, num_rows, 0, 0x53 if system else 0x4e, len(columns), nvar, len(columns),
                        0, 0, used, free)
    for n, ((name, kind), (_, at, size, fixed)) in enumerate(zip(columns, layout)):
        body += struct.pack('<BHHHHHHBHH', kind, n, 0 if fixed else at, n, 0x409, 1251 if kind == TEXT else 0, 0,
                            (0x01 if fixed else 0) | 0x02, at if fixed else 0, size)
    for name, _ in columns:
        encoded = name.encode('cp1251')
        body += bytes([len(encoded)]) + encoded
    body += b'\xff\xff'
    struct.pack_into('<I', body, 0, len(body))
    p[8:8 + len(body)] = body
    return bytes(p)


def row(columns, values):
    layout = column_layout(columns)
    fixed = bytearray(sum(c[2] for c in layout if c[3]))
    var = []
    for (kind, at, size, is_fixed), v in zip(layout, values):
        if is_fixed:
            struct.pack_into('<H' if kind == INT else '<I', fixed, at, int(v))
        else:
            var.append(b'' if v is None else v.encode('cp1251'))
    r = bytearray([len(columns)]) + fixed
    offsets = []
    for v in var:
        offsets.append(len(r))
        r += v
    eod = len(r)
    r += bytes([eod] + list(reversed(offsets)) + [len(var)])
    # A column without a value (None) is null: its bit is 0.
    mask = bytearray((len(columns) + 7) // 8)
    for n, v in enumerate(values):
        if v is not None:
            mask[n // 8] |= 1 << (n % 8)
    r += mask
    assert len(r) < 256
    return bytes(r)


def usage_map(page):
    bitmap = bytearray(4)
    if page:
        bitmap[page // 8] |= 1 << (page % 8)
    return b'\x00' + struct.pack('<I', 0) + bytes(bitmap)


def main():
    catalogue = [('Id', LONG), ('Name', TEXT), ('Type', INT), ('Flags', LONG), ('LvProp', OLE)]
    names = ['MSysObjects'] + list(TABLES)
    # Page 1 holds the usage maps: row 2k the table's pages, 2k + 1 its free pages (none).
    maps, pages = [], {}
    for k, name in enumerate(names):
        tdef, data = 2 + 2 * k, 3 + 2 * k
        pages[name] = (tdef, data)
        maps += [usage_map(data), usage_map(0)]
    objects = [[pages[n][0], n, 1, 0, None] for n in TABLES]
    out = [header_page(), rows_page(0, maps)]
    for k, name in enumerate(names):
        tdef, data = pages[name]
        if name == 'MSysObjects':
            columns, values = catalogue, objects
        else:
            columns, values = [(c, TEXT) for c in TABLES[name][0]], TABLES[name][1]
        used, free = (1 << 8) | (2 * k), (1 << 8) | (2 * k + 1)
        out.append(tdef_page(columns, len(values), used, free, name == 'MSysObjects'))
        out.append(rows_page(tdef, [row(columns, v) for v in values]))
    with open(sys.argv[1], 'wb') as f:
        f.write(b''.join(out))


if __name__ == '__main__':
    main()
