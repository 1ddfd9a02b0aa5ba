#!/usr/bin/env python3
"""Nothing the user reads is left outside the translations.

1. No Chinese string literal in src/ outside tr(), translate() and the QT_*_NOOP marks, but for
   those listed in untranslated-*.txt beside this script (path<TAB>literal<TAB>why).
2. Every shipped .ts file, brought up to date by lupdate from the sources, has no unfinished,
   empty or vanished entry (numerus entries have all their forms).
3. zh_TW translations hold no Simplified-only character; English ones no Chinese character.
usage: check_translations.py SOURCE_DIR LUPDATE OPENCC
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CJK = re.compile('[\u3400-\u4dbf\u4e00-\u9fff]')
MARKS = {'tr', 'translate', 'QT_TR_NOOP', 'QT_TRANSLATE_NOOP', 'QT_TRANSLATE_NOOP3', 'QT_TR_N_NOOP',
         'QT_TRANSLATE_N_NOOP', 'QT_TRANSLATE_N_NOOP3'}
# Characters that are also Traditional in the words the translations use (天干, 台灣...), though
# OpenCC maps them alone to another form.
BOTH_FORMS = set('干台里后余面回只才周系准范征咸松志云苏制几')
TOKEN = re.compile(r'''//[^\n]*|/\*.*?\*/|(?:u8|u|U|L)?R"([^(\s]*)\((?:.|\n)*?\)\1"|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|[A-Za-z_]\w*|[(){};]|\S''', re.S)


def literals_outside_marks(text):
    """(line, literal) of every Chinese literal not inside a translation mark's parentheses."""
    stack = []  # name before each open parenthesis
    previous = None
    for match in TOKEN.finditer(text):
        token = match.group(0)
        if token.startswith('//') or token.startswith('/*'):
            continue
        if token == '(':
            stack.append(previous)
        elif token == ')':
            if stack:
                stack.pop()
        elif token == ';':
            # A statement ends here: an unbalanced parenthesis (a macro) never carries over.
            stack = []
        elif '"' in token and CJK.search(token):
            if not any(name in MARKS for name in stack):
                body = token[token.index('"') + 1:token.rindex('"')]
                yield text.count('\n', 0, match.start()) + 1, body
        previous = token


def allowed(source_dir):
    entries = set()
    folder = os.path.dirname(os.path.abspath(__file__))
    for name in sorted(os.listdir(folder)):
        if name.startswith('untranslated') and name.endswith('.txt'):
            for line in open(os.path.join(folder, name), encoding='utf-8'):
                line = line.rstrip('\n')
                if line and not line.startswith('#'):
                    parts = line.split('\t')
                    entries.add((parts[0], parts[1] if len(parts) > 1 else ''))
    return entries


def check_sources(source_dir):
    allow = allowed(source_dir)
    faults = []
    used = set()
    for root, _, files in os.walk(os.path.join(source_dir, 'src')):
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, source_dir)
            text = open(path, encoding='utf-8').read()
            for line, literal in literals_outside_marks(text):
                if (relative, literal) in allow:
                    used.add((relative, literal))
                else:
                    faults.append(f'{relative}:{line}: "{literal}" is outside tr()')
    faults += [f'untranslated list: {path}\t{literal} is no longer in the code'
               for path, literal in sorted(allow - used)]
    return faults


def translations(message):
    node = message.find('translation')
    forms = node.findall('numerusform')
    return node, ([f.text or '' for f in forms] if message.get('numerus') == 'yes' else [node.text or ''])


def simplified_only(texts, opencc):
    characters = sorted({c for text in texts for c in text if CJK.match(c)} - BOTH_FORMS)
    if not characters:
        return []
    converted = subprocess.run([opencc, '-c', 's2tw.json'], input='\n'.join(characters), text=True,
                               capture_output=True, check=True).stdout.split('\n')
    return [c for c, t in zip(characters, converted) if t and t != c]


def check_ts(source_dir, lupdate, opencc, ts):
    faults = []
    # lupdate works on a copy: the shipped file is only read.
    with tempfile.TemporaryDirectory(prefix='qpa-ts-') as work:
        copy = os.path.join(work, os.path.basename(ts))
        shutil.copy(ts, copy)
        result = subprocess.run([lupdate, '-no-obsolete', '-locations', 'none', '-source-language', 'zh_CN',
                                 os.path.join(source_dir, 'src'), '-ts', copy], capture_output=True, text=True)
        if result.returncode != 0:
            return [f'{ts}: lupdate failed: {result.stderr.strip()}']
        root = ET.parse(copy).getroot()
    language = root.get('language', '')
    forms = 2 if language.startswith('en') else 1
    shown = []
    for context in root.iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            source = message.findtext('source')
            node, texts = translations(message)
            where = f'{os.path.basename(ts)}: {name}: "{source}"'
            if node.get('type') in ('unfinished', 'vanished', 'obsolete'):
                faults.append(f'{where}: {node.get("type")}')
            elif not all(t.strip() for t in texts) or len(texts) < (forms if message.get('numerus') == 'yes' else 1):
                faults.append(f'{where}: empty or missing plural form')
            elif language.startswith('en') and any(CJK.search(t) for t in texts):
                faults.append(f'{where}: Chinese in the English translation: {texts}')
            shown += texts
    if language == 'zh_TW':
        faults += [f'{os.path.basename(ts)}: Simplified-only character {c}' for c in simplified_only(shown, opencc)]
    return faults


def main():
    source_dir, lupdate, opencc = sys.argv[1:4]
    faults = check_sources(source_dir)
    folder = os.path.join(source_dir, 'translations')
    for name in sorted(os.listdir(folder)):
        if name.endswith('.ts'):
            faults += check_ts(source_dir, lupdate, opencc, os.path.join(folder, name))
    for fault in faults[:60]:
        print(fault)
    if len(faults) > 60:
        print(f'... and {len(faults) - 60} more')
    print(f'{len(faults)} fault(s)')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
