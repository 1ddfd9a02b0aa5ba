#!/usr/bin/env python3
"""Adds the Traditional and English names to src/weather/data/city_area_ids.tsv.

Each row becomes "areaId<TAB>Simplified<TAB>Traditional<TAB>English". The first two columns are
the weather service's list and are kept as they are; the others are made here:
  Traditional  the Simplified name through OpenCC's plain s2tw conversion (place names keep their
               characters; Taiwan's phrase substitutions would rename them);
  English      the pinyin of the Simplified name without tones, one Title Case word with an
               apostrophe before a syllable that starts with a, o or e (Lu'an, Xi'an); ü is kept.
Readings come from tools/pinyin (Unihan), the most usual one of each character; place names read
some characters otherwise, listed below, and the areas outside the mainland keep the names they
are known by in English.

  generate_city_names.py FILE          rewrite FILE (two- or four-column rows) in place
  generate_city_names.py --check FILE  exit 1 when FILE differs from what would be written
                                       (77 when opencc or the Unihan file is not installed)
"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The reading a character takes in place names, where it is not its most usual one.
PLACE_READINGS = {
    '长': 'chang', '都': 'du', '勒': 'le', '什': 'shi', '棱': 'ling', '佛': 'fo', '重': 'chong',
    '泊': 'bo',
}

# Whole names read otherwise than character by character.
NAME_EXCEPTIONS = {
    '长子': 'zhang zi', '乐清': 'yue qing', '乐亭': 'lao ting', '乐陵': 'lao ling',
    '东阿': 'dong e', '六安': 'lu an', '六合': 'lu he', '洪洞': 'hong tong', '牟平': 'mu ping',
    '闵行': 'min hang', '番禺': 'pan yu', '尉犁': 'yu li', '荥经': 'ying jing', '宝坻': 'bao di',
    '珲春': 'hun chun', '蔚县': 'yu xian', '繁峙': 'fan shi', '吴堡': 'wu bu', '单县': 'shan xian',
    '称多': 'chen duo', '崆峒': 'kong tong', '浚县': 'xun xian', '泌阳': 'bi yang',
    '黄陂': 'huang pi', '蚌埠': 'beng bu', '枞阳': 'zong yang', '涡阳': 'guo yang',
    '厦门': 'xia men', '铅山': 'yan shan', '筠连': 'jun lian', '犍为': 'qian wei',
}

# Hong Kong, Macao and Taiwan: their established English names, not pinyin.
ENGLISH_NAMES = {
    '香港': 'Hong Kong', '九龙': 'Kowloon', '新界': 'New Territories', '澳门': 'Macao',
    '氹仔岛': 'Taipa', '路环岛': 'Coloane', '台北': 'Taipei', '桃园': 'Taoyuan',
    '新竹': 'Hsinchu', '宜兰': 'Yilan', '高雄': 'Kaohsiung', '嘉义': 'Chiayi', '台南': 'Tainan',
    '台东': 'Taitung', '屏东': 'Pingtung', '台中': 'Taichung', '苗栗': 'Miaoli',
    '彰化': 'Changhua', '南投': 'Nantou', '花莲': 'Hualien', '云林': 'Yunlin',
}


def load_pinyin_module():
    # The pinyin table's generator reads the Unihan readings; its folder is no package.
    sys.path.insert(0, os.path.join(HERE, '..', 'pinyin'))
    import generate_pinyin_table
    return generate_pinyin_table


def syllables_of(name, readings):
    if name in NAME_EXCEPTIONS:
        return NAME_EXCEPTIONS[name].split()
    out = []
    for c in name:
        if c in PLACE_READINGS:
            out.append(PLACE_READINGS[c])
        elif readings.get(c):
            out.append(readings[c][0])
        else:
            sys.exit(f'no reading for {c!r} in {name}')
    return out


def english_name(name, readings):
    if name in ENGLISH_NAMES:
        return ENGLISH_NAMES[name]
    word = ''
    for s in syllables_of(name, readings):
        if word and s[0] in 'aoe':
            word += "'"
        word += s.replace('v', 'ü')
    return word[:1].upper() + word[1:]


def traditional_names(names):
    result = subprocess.run(['opencc', '-c', 's2tw.json'], input='\n'.join(names) + '\n',
                            capture_output=True, text=True, check=True)
    converted = result.stdout.split('\n')[:len(names)]
    if len(converted) != len(names):
        sys.exit('opencc gave back another number of lines')
    return converted


def generate(path, unihan):
    with open(path, encoding='utf-8') as f:
        rows = [line.split('\t')[:2] for line in f.read().split('\n') if line.strip()]
    pinyin = load_pinyin_module()
    _, fields = pinyin.read_unihan(unihan)
    needed = {c for _, name in rows for c in name}
    readings = {c: pinyin.readings_of(fields[ord(c)]) for c in needed if ord(c) in fields}
    traditional = traditional_names([name for _, name in rows])
    lines = [f'{area}\t{name}\t{trad}\t{english_name(name, readings)}'
             for (area, name), trad in zip(rows, traditional)]
    return '\n'.join(lines) + '\n'


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('file')
    parser.add_argument('--check', action='store_true', help='compare with FILE instead of writing it')
    parser.add_argument('--unihan', default='/usr/share/unicode/Unihan_Readings.txt.bz2')
    args = parser.parse_args()
    if not os.path.exists(args.unihan) or not shutil.which('opencc'):
        print('needs opencc and the Unihan readings: install the opencc and unicode-data packages',
              file=sys.stderr)
        sys.exit(77)
    text = generate(args.file, args.unihan)
    if args.check:
        with open(args.file, encoding='utf-8') as f:
            if f.read() != text:
                print(f'{args.file} is not what {os.path.basename(__file__)} writes; run it again',
                      file=sys.stderr)
                sys.exit(1)
        return
    with open(args.file, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


if __name__ == '__main__':
    main()
