#!/usr/bin/env python3
"""Turn the authority's technical-plan schemas into the element-order tables of the writer.

For every complex type that the schema's root element reaches, the table lists its child
elements in the order the schema gives them, with their type, occurrence and choice, its
attributes with their use and fixed value, and marks the values that are dates or booleans,
so that the writer of the electronic document places each element where the schema expects
it and converts only the values the schema types as dates or booleans.

Which table comes from which schema (paths under ../shared/reference/schemas/):
    resources/xml-order/TP_v06.txt   TP_v06/TP_v06.xsd   root TP
    resources/xml-order/TP_v03.txt   TP_v03/TP_v03.xsd   root TP
    resources/xml-order/STD_TP.txt   STD_TP/STD_TP.xsd   root STD_TP

Table lines (fields separated by one blank, "-" for none):
    root NAME TYPE                    the root element and its type
    type NAME                         a complex type; the lines below it belong to it
    e NAME TYPE MIN MAX CHOICE MARK   a child element in schema order; MIN is 0 when the
                                      element may be absent (optional itself, in an optional
                                      group or one of several alternatives); MAX a number or
                                      "unbounded"; CHOICE numbers the choice the element is an
                                      alternative of within its type; MARK "date", "boolean"
    a NAME TYPE USE FIXED MARK        an attribute, USE "required" or "optional"
    t TYPE MARK                       the type's own text (simple content)
A TYPE that no "type" line names is a simple type. Anonymous complex types are named by the
path of their element from the root element or from the named type that holds them.

The reference folder defaults to $KVX_REFERENCE_DIR, else ../shared/reference beside the
checkout.

Usage:
    tools/xml_element_order.py [--reference DIR]            print the tables
    tools/xml_element_order.py [--reference DIR] --update   write resources/xml-order/
    tools/xml_element_order.py [--reference DIR] --check    exit 1 when the files differ
"""
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classifier_rows import reference_parser  # noqa: E402

XS = '{http://www.w3.org/2001/XMLSchema}'

# (table file, schema path under the reference folder, root element)
TABLES = [
    ('TP_v06.txt', 'schemas/TP_v06/TP_v06.xsd', 'TP'),
    ('TP_v03.txt', 'schemas/TP_v03/TP_v03.xsd', 'TP'),
    ('STD_TP.txt', 'schemas/STD_TP/STD_TP.xsd', 'STD_TP'),
]

MARKS = {'xs:date': 'date', 'xs:boolean': 'boolean'}


def local(tag):
    return tag[len(XS):] if tag.startswith(XS) else None


class Schema:
    def __init__(self, path):
        self.complex = {}
        self.simple = {}
        self.elements = {}
        self.groups = {}
        self.attribute_groups = {}
        self._read(os.path.abspath(path), set())

    def _read(self, path, seen):
        if path in seen:
            return
        seen.add(path)
        root = ET.parse(path).getroot()
        for node in root:
            kind = local(node.tag)
            if kind in ('include', 'redefine'):
                self._read(os.path.join(os.path.dirname(path), node.get('schemaLocation')), seen)
            name = node.get('name')
            table = {'complexType': self.complex, 'simpleType': self.simple, 'element': self.elements,
                     'group': self.groups, 'attributeGroup': self.attribute_groups}.get(kind)
            if table is not None and name:
                table.setdefault(name, node)

    # The mark of a simple type: follows named types and restrictions down to an xs: type.
    def mark(self, type_name=None, node=None, depth=0):
        if depth > 50:
            return '-'
        if type_name:
            if type_name in MARKS:
                return MARKS[type_name]
            if type_name.startswith('xs:'):
                return '-'
            node = self.simple.get(type_name)
            if node is None:
                complex_type = self.complex.get(type_name)
                return self.content_mark(complex_type, depth + 1) if complex_type is not None else '-'
        if node is None:
            return '-'
        restriction = node.find(XS + 'restriction')
        if restriction is not None:
            if restriction.get('base'):
                return self.mark(restriction.get('base'), depth=depth + 1)
            inner = restriction.find(XS + 'simpleType')
            return self.mark(node=inner, depth=depth + 1)
        return '-'

    # The text mark of a complex type with simple content.
    def content_mark(self, complex_type, depth=0):
        content = complex_type.find(XS + 'simpleContent')
        if content is None:
            return '-'
        for derivation in content:
            if local(derivation.tag) in ('extension', 'restriction'):
                return self.mark(derivation.get('base'), depth=depth + 1)
        return '-'


class Tables:
    def __init__(self, schema, root_name):
        self.schema = schema
        self.lines = []
        self.done = set()
        self.queue = []
        self.problems = []
        root = schema.elements[root_name]
        root_type = self.element_type(root, None)
        self.lines.append(f'root {root_name} {root_type}')
        while self.queue:
            name, node = self.queue.pop(0)
            self.emit_type(name, node)

    def complex_named(self, name, node):
        if name not in self.done:
            self.done.add(name)
            self.queue.append((name, node))
        return name

    # The type name of an element declaration; `holder` names the type that declares it.
    def element_type(self, element, holder):
        if element.get('ref'):
            element = self.schema.elements[element.get('ref')]
            holder = None
        name = element.get('name')
        type_name = element.get('type')
        if type_name:
            if type_name in self.schema.complex:
                return self.complex_named(type_name, self.schema.complex[type_name])
            return type_name
        inline = element.find(XS + 'complexType')
        if inline is not None:
            return self.complex_named(name if holder is None else holder + '/' + name, inline)
        simple = element.find(XS + 'simpleType')
        if simple is not None:
            restriction = simple.find(XS + 'restriction')
            base = restriction.get('base') if restriction is not None else None
            return base or 'xs:string'
        return 'xs:anyType'

    def element_mark(self, element):
        if element.get('ref'):
            element = self.schema.elements[element.get('ref')]
        if element.get('type'):
            return self.schema.mark(element.get('type'))
        simple = element.find(XS + 'simpleType')
        if simple is not None:
            return self.schema.mark(node=simple)
        inline = element.find(XS + 'complexType')
        return self.schema.content_mark(inline) if inline is not None else '-'

    def emit_type(self, name, node):
        out = [f'type {name}']
        state = {'choices': 0, 'seen': {}}
        self.content(node, name, out, state)
        self.lines.extend(out)

    def content(self, complex_type, holder, out, state, depth=0):
        if depth > 20:
            self.problems.append(f'{holder}: derivation too deep')
            return
        for child in complex_type:
            kind = local(child.tag)
            if kind in ('sequence', 'choice', 'all', 'group'):
                self.particles(child, holder, out, state, True, False, 0)
            elif kind in ('attribute', 'attributeGroup'):
                self.attribute(child, out)
            elif kind == 'complexContent':
                for derivation in child:
                    dkind = local(derivation.tag)
                    if dkind not in ('extension', 'restriction'):
                        continue
                    base = derivation.get('base')
                    if dkind == 'extension' and base in self.schema.complex:
                        self.content(self.schema.complex[base], holder, out, state, depth + 1)
                    self.content(derivation, holder, out, state, depth + 1)
            elif kind == 'simpleContent':
                for derivation in child:
                    dkind = local(derivation.tag)
                    if dkind not in ('extension', 'restriction'):
                        continue
                    base = derivation.get('base')
                    if base in self.schema.complex:
                        # The base's text and, for an extension, its attributes.
                        base_node = self.schema.complex[base]
                        text_mark = self.schema.content_mark(base_node)
                        out.append(f't {base} {text_mark}')
                        if dkind == 'extension':
                            for a in base_node.iter():
                                if local(a.tag) == 'attribute' and a.get('name'):
                                    self.attribute(a, out)
                    else:
                        out.append(f't {base} {self.schema.mark(base)}')
                    for a in derivation:
                        if local(a.tag) in ('attribute', 'attributeGroup'):
                            self.attribute(a, out)

    # Walks a model group; `required` tells whether every enclosing group must be present,
    # `repeats` whether one may repeat, `choice` the innermost choice's number.
    def particles(self, group, holder, out, state, required, repeats, choice):
        kind = local(group.tag)
        if kind == 'group' and group.get('ref'):
            target = self.schema.groups[group.get('ref')]
            required = required and group.get('minOccurs', '1') != '0'
            repeats = repeats or group.get('maxOccurs', '1') not in ('0', '1')
            for inner in target:
                if local(inner.tag) in ('sequence', 'choice', 'all'):
                    self.particles(inner, holder, out, state, required, repeats, choice)
            return
        required = required and group.get('minOccurs', '1') != '0'
        repeats = repeats or group.get('maxOccurs', '1') not in ('0', '1')
        alternatives = [c for c in group if local(c.tag) in ('element', 'sequence', 'choice', 'group', 'any')]
        if kind == 'choice':
            state['choices'] += 1
            choice = state['choices']
            if len(alternatives) > 1:
                required = False
        for child in alternatives:
            ckind = local(child.tag)
            if ckind == 'element':
                self.element(child, holder, out, state, required, repeats, choice)
            elif ckind in ('sequence', 'choice', 'group'):
                self.particles(child, holder, out, state, required, repeats, choice)

    def element(self, element, holder, out, state, required, repeats, choice):
        name = element.get('name') or element.get('ref')
        minimum = '1' if required and element.get('minOccurs', '1') != '0' else '0'
        maximum = element.get('maxOccurs', '1')
        if repeats and maximum != 'unbounded':
            maximum = 'unbounded'
        type_name = self.element_type(element, holder)
        previous = state['seen'].get(name)
        if previous is not None:
            if previous != type_name:
                self.problems.append(f'{holder}: {name} declared twice with the types {previous} and {type_name}')
            return
        state['seen'][name] = type_name
        out.append(f'e {name} {type_name} {minimum} {maximum} {choice or "-"} {self.element_mark(element)}')

    def attribute(self, node, out):
        if local(node.tag) == 'attributeGroup':
            group = self.schema.attribute_groups[node.get('ref')]
            for a in group:
                if local(a.tag) in ('attribute', 'attributeGroup'):
                    self.attribute(a, out)
            return
        name = node.get('name') or node.get('ref')
        type_name = node.get('type')
        mark = '-'
        if type_name:
            mark = self.schema.mark(type_name)
        else:
            simple = node.find(XS + 'simpleType')
            restriction = simple.find(XS + 'restriction') if simple is not None else None
            type_name = (restriction.get('base') if restriction is not None else None) or 'xs:string'
            mark = self.schema.mark(node=simple) if simple is not None else '-'
        use = 'required' if node.get('use') == 'required' else 'optional'
        fixed = node.get('fixed') or '-'
        for item in (name, type_name, fixed):
            if ' ' in item or not item:
                self.problems.append(f'attribute {name}: "{item}" holds a blank')
        out.append(f'a {name} {type_name} {use} {fixed} {mark}')


def table_text(reference, rel, root):
    schema = Schema(os.path.join(reference, rel))
    tables = Tables(schema, root)
    for problem in tables.problems:
        print(f'{rel}: {problem}', file=sys.stderr)
    head = [f'# Element order of {rel} (root {root}), made by tools/xml_element_order.py; do not edit.']
    return '\n'.join(head + tables.lines) + '\n'


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = reference_parser(__doc__)
    parser.add_argument('--out', default=os.path.join(here, '..', 'resources', 'xml-order'))
    action = parser.add_mutually_exclusive_group()
    action.add_argument('--update', action='store_true')
    action.add_argument('--check', action='store_true')
    args = parser.parse_args()

    differs = []
    for file_name, rel, root in TABLES:
        text = table_text(args.reference, rel, root)
        path = os.path.join(args.out, file_name)
        if args.update:
            os.makedirs(args.out, exist_ok=True)
            with open(path, 'w', encoding='utf-8', newline='\n') as f:
                f.write(text)
        elif args.check:
            try:
                with open(path, encoding='utf-8') as f:
                    if f.read() != text:
                        differs.append(path)
            except FileNotFoundError:
                differs.append(path)
        else:
            sys.stdout.write(text)
    if differs:
        sys.exit('not as the schemas give them (run tools/xml_element_order.py --update): ' + ', '.join(differs))


if __name__ == '__main__':
    main()
