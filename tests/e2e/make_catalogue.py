#!/usr/bin/env python3
"""Writes a software catalogue (AppStream collection XML, gzip) for measurements on a machine whose
package sources fetch no DEP-11 metadata: the recommendation page's programs among filler
components, each name and summary in ten languages and each description in four, about the size
of a desktop distribution's catalogue. Not a test.

    make_catalogue.py [--components 2400] [--out /usr/share/swcatalog/xml/qpa-measure.xml.gz]
"""

import argparse
import gzip
import os
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = os.path.join(HERE, '..', '..', 'src', 'software', 'data', 'appstream_programs.txt')
LANGUAGES = ['de', 'es', 'fr', 'it', 'ja', 'ko', 'pt_BR', 'ru', 'zh_CN', 'zh_TW']


def page_ids():
    with open(PROGRAMS, encoding='utf-8') as f:
        return [line.split()[0] for line in f if line.strip() and not line.startswith('#')]


def component(cid, n):
    name = f'Program {n}'
    summary = f'Does the useful thing number {n} for the desktop'
    parts = [f'<component type="desktop-application"><id>{escape(cid)}</id>',
             f'<pkgname>package-{n}</pkgname><name>{name}</name><summary>{summary}</summary>']
    for lang in LANGUAGES:
        parts.append(f'<name xml:lang="{lang}">{name} ({lang})</name>'
                     f'<summary xml:lang="{lang}">{summary} ({lang})</summary>')
    text = ' '.join(f'Sentence {i} about what program {n} does and how it helps.' for i in range(12))
    parts.append(f'<description><p>{text}</p><p>{text}</p></description>')
    for lang in LANGUAGES[:4]:
        parts.append(f'<description xml:lang="{lang}"><p>{text} ({lang})</p><p>{text}</p></description>')
    parts.append(f'<releases><release version="{n % 9 + 1}.{n % 7}.{n % 5}" timestamp="{1700000000 + n}"/></releases>')
    parts.append('<categories><category>Utility</category></categories></component>')
    return ''.join(parts)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--components', type=int, default=2400)
    parser.add_argument('--out', default='/usr/share/swcatalog/xml/qpa-measure.xml.gz')
    args = parser.parse_args()
    ids = page_ids()
    ids += [f'org.example.Filler{n}' for n in range(args.components - len(ids))]
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with gzip.open(args.out, 'wt', encoding='utf-8') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<components version="0.14" origin="qpa-measure">\n')
        for n, cid in enumerate(ids):
            f.write(component(cid, n) + '\n')
        f.write('</components>\n')
    print(f'{len(ids)} components in {args.out}')


if __name__ == '__main__':
    main()
