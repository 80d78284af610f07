#!/usr/bin/env python3
"""Draw the nested-record editor's classifier lists from the authority's published schemas.

resources/nested-editor/lists.txt holds the editor's own lists, one row a line:
    name'code'text'flag'
Four of them are drawn from the schemas (paths under ../shared/reference/schemas/):
    dAllDocuments    STD_TP/dAllDocuments.xsd       298 codes, the last 558502029900
    dAllDocuments05  TP_v03/dAllDocuments_v02.xsd   422 codes, the last 558699000000
    dAllDocuments06  TP_v06/dAllDocuments_v05.xsd   546 codes, the last 558808000000
    dRegionsRF       STD_TP/dRegionsRF.xsd          87 codes, "99" = "Значение отсутствует"
Each sits between the lines "# BEGIN generated <name> by tools/nested_list_rows.py" and
"# END generated <name>". The schemas' texts are taken as published (these lists are the
editor's own and never take the main dictionary's wording).

"dAllDocumentsAct" (277 codes in its edition) has no published schema here: the file keeps
its groups "008" and "555" by hand, which the check compares with the other editions.

The reference folder defaults to $KVX_REFERENCE_DIR, else ../shared/reference beside the
checkout.

Usage:
    tools/nested_list_rows.py [--reference DIR] --update resources/nested-editor/lists.txt
    tools/nested_list_rows.py [--reference DIR] --check resources/nested-editor/lists.txt
        the drawn rows equal the schemas' and the editions relate as the editor expects;
        without the schemas it exits 77 (skipped), or 1 under CI=true
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classifier_rows import reference_parser, schema_rows  # noqa: E402

# (list name, schema path under the reference folder, rows, last code)
LISTS = [
    ('dAllDocuments', 'schemas/STD_TP/dAllDocuments.xsd', 298, '558502029900'),
    ('dRegionsRF', 'schemas/STD_TP/dRegionsRF.xsd', 87, '99'),
    ('dAllDocuments05', 'schemas/TP_v03/dAllDocuments_v02.xsd', 422, '558699000000'),
    ('dAllDocuments06', 'schemas/TP_v06/dAllDocuments_v05.xsd', 546, '558808000000'),
]
ACT = 'dAllDocumentsAct'

SKIPPED = 77


def begin_marker(name):
    return f'# BEGIN generated {name} by tools/nested_list_rows.py'


def end_marker(name):
    return f'# END generated {name}'


def drawn_lines(reference, name, rel):
    rows = schema_rows(os.path.join(reference, rel))
    lines = [f'# {name}: {len(rows)} rows from {rel}']
    for code, text in rows:
        if "'" in code + text or '\0' in code + text:
            sys.exit(f'{rel}: code {code} holds an apostrophe or a NUL')
        lines.append(f"{name}'{code}'{text}''")
    return lines


def block(lines, name, path):
    try:
        first = lines.index(begin_marker(name))
        last = lines.index(end_marker(name), first)
    except ValueError:
        sys.exit(f'{path}: the markers of {name} are not there')
    return first, last


def file_rows(lines):
    """Rows by list name, in file order."""
    rows = {}
    for line in lines:
        if not line or line.startswith('#'):
            continue
        items = line.split("'")
        if len(items) != 5 or items[4] != '':
            sys.exit(f'not one row of four items: {line}')
        rows.setdefault(items[0], []).append((items[1], items[2]))
    return rows


def edition_faults(rows):
    """What the drawn editions and the kept act rows do not hold of each other."""
    faults = []

    def need(ok, what):
        if not ok:
            faults.append(what)

    docs = {n: rows.get(n, []) for n in ('dAllDocuments', 'dAllDocuments05', 'dAllDocuments06')}
    for name, _, count, last in LISTS:
        got = rows.get(name, [])
        need(len(got) == count, f'{name}: {len(got)} rows, not {count}')
        need(bool(got) and got[-1][0] == last, f'{name}: the last code is not {last}')
        codes = [c for c, _ in got]
        need(codes == sorted(codes) and len(set(codes)) == len(codes), f'{name}: codes not ascending')

    # Groups "008" and "555" are one set of codes in all four editions; the later editions
    # spell two texts with "ё", the first one without.
    act = rows.get(ACT, [])
    need([c for c, _ in act if c.startswith('008001')] == ['008001000000'] + [
        f'008001{n:03d}000' for n in list(range(1, 21)) + [99]], f'{ACT}: group 008001 is not 22 rows')
    need(len([c for c, _ in act if c.startswith('008002')]) == 9, f'{ACT}: group 008002 is not 9 rows')
    need([c for c, _ in act if c.startswith('555')] == [f'555{n:03d}000000' for n in range(1, 6)],
         f'{ACT}: group 555 is not 555001000000 to 555005000000')
    need(len(act) == 36, f'{ACT}: {len(act)} rows, not groups 008 and 555 alone')
    spelt = {(c, t) for c, t in act if 'ё' in t}
    need(spelt == {('008002007000', 'Свидетельство (или уведомление) о постановке на учёт в налоговом органе с указанием ИНН'),
                   ('555002000000', 'Платёжное поручение')}, f'{ACT}: not the two texts with "ё"')
    groups = {n: [r for r in got if r[0][:3] in ('008', '555')] for n, got in docs.items()}
    need(groups['dAllDocuments05'] == act, 'dAllDocuments05: groups 008 and 555 differ from the act edition')
    need(groups['dAllDocuments06'] == act, 'dAllDocuments06: groups 008 and 555 differ from the act edition')
    need(groups['dAllDocuments'] == [(c, t.replace('ё', 'е')) for c, t in act],
         'dAllDocuments: groups 008 and 555 differ from the act edition written without "ё"')
    for name, got in docs.items():
        need(all(c[:3] in ('008', '555', '558') for c, _ in got), f'{name}: a code outside 008, 555, 558')
        need(bool(got) and dict(got).get('558100000000') == 'ЗАЯВЛЕНИЯ', f'{name}: 558100000000 is not "ЗАЯВЛЕНИЯ"')

    base, v05, v06 = (set(c for c, _ in docs[n]) for n in ('dAllDocuments', 'dAllDocuments05', 'dAllDocuments06'))
    need(base - v05 == {'558206010000', '558206020000'} and len(v05 - base) == 126,
         'dAllDocuments05: not dAllDocuments less 558206010000 and 558206020000 and 126 codes more')
    need(v05 <= v06 and len(v06 - v05) == 124, 'dAllDocuments06: not dAllDocuments05 and 124 codes more')
    texts = {n: dict(got) for n, got in docs.items()}
    need(texts['dAllDocuments06'].get('558700000000') == 'УВЕДОМЛЕНИЯ ЕГРН', 'dAllDocuments06: no "УВЕДОМЛЕНИЯ ЕГРН"')
    plan = 'Технический план здания, сооружения, помещения либо объекта незавершённого строительства'
    need(texts['dAllDocuments'].get('558211010000') == plan.replace('ё', 'е') + ' (поэтажный план)'
         and texts['dAllDocuments05'].get('558211010000') == plan
         and texts['dAllDocuments06'].get('558211010000') == plan, '558211010000: not the texts of its editions')
    need(texts['dAllDocuments'].get('558501020000') == 'УВЕДОМЛЕНИЯ' == texts['dAllDocuments05'].get('558501020000')
         and texts['dAllDocuments06'].get('558501020000') == 'УВЕДОМЛЕНИЯ ГКН', '558501020000: not the texts of its editions')

    regions = rows.get('dRegionsRF', [])
    want = [f'{n:02d}' for n in range(1, 80)] + ['83', '86', '87', '89', '91', '92', '98', '99']
    need([c for c, _ in regions] == want, 'dRegionsRF: not the codes 01 to 79, 83 ... 92, 98, 99')
    named = {'01': 'Республика Адыгея (Адыгея)', '77': 'Москва', '78': 'Санкт-Петербург',
             '86': 'Ханты-Мансийский автономный округ - Югра', '91': 'Республика Крым',
             '92': 'Севастополь', '98': 'Неопределено', '99': 'Значение отсутствует'}
    got = dict(regions)
    need(all(got.get(c) == t for c, t in named.items()), 'dRegionsRF: a named region reads otherwise')
    return faults


def main():
    parser = reference_parser(__doc__)
    action = parser.add_mutually_exclusive_group(required=True)
    action.add_argument('--update', metavar='FILE')
    action.add_argument('--check', metavar='FILE')
    args = parser.parse_args()
    path = args.update or args.check

    if not os.path.isdir(os.path.join(args.reference, 'schemas')):
        print(f'The published schemas are not in {args.reference} (set KVX_REFERENCE_DIR).', file=sys.stderr)
        sys.exit(1 if args.update or os.environ.get('CI') == 'true' else SKIPPED)

    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    if args.update:
        for name, rel, _, _ in LISTS:
            first, last = block(lines, name, path)
            lines = lines[:first + 1] + drawn_lines(args.reference, name, rel) + lines[last:]
        with open(path, 'w', encoding='utf-8', newline='\n') as f:
            f.write('\n'.join(lines))
        return

    differs = []
    for name, rel, _, _ in LISTS:
        first, last = block(lines, name, path)
        if lines[first + 1:last] != drawn_lines(args.reference, name, rel):
            differs.append(name)
    if differs:
        sys.exit(f'{path}: not as the schemas give them (run tools/nested_list_rows.py --update): '
                 + ', '.join(differs))
    faults = edition_faults(file_rows(lines))
    if faults:
        sys.exit(f'{path}:\n  ' + '\n  '.join(faults))


if __name__ == '__main__':
    main()
