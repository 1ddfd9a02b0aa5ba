#!/usr/bin/env python3
"""Plain tesseract on the pictures `ocr_benchmark --save FOLDER` wrote, scored as the benchmark
scores the program: NFKC, white space removed, 1 - edit distance / length, by category.
Not a test: the comparison in docs/capture.md.

    ocr_plain_tesseract.py FOLDER [--languages chi_sim+chi_tra+eng]

Each N.txt holds the lines, then a last line of tab-separated categories.
"""
import argparse
import collections
import pathlib
import subprocess
import unicodedata


def plain(text):
    return "".join(c for c in unicodedata.normalize("NFKC", text) if not c.isspace())


def distance(a, b):
    previous = list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        current = [i] + [0] * len(b)
        for j in range(1, len(b) + 1):
            current[j] = min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] != b[j - 1]))
        previous = current
    return previous[len(b)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--languages", default="chi_sim+chi_tra+eng")
    args = parser.parse_args()
    tallies = collections.defaultdict(lambda: [0, 0, 0, 0])  # samples, exact, characters, wrong
    folder = pathlib.Path(args.folder)
    for line_file in sorted(folder.glob("*.txt"), key=lambda p: int(p.stem)):
        expected, categories = line_file.read_text(encoding="utf-8").rsplit("\n", 1)
        read = subprocess.run(["tesseract", str(line_file.with_suffix(".png")), "-", "-l", args.languages],
                              capture_output=True, text=True, env={"OMP_THREAD_LIMIT": "1"}).stdout
        want = plain(expected)
        wrong = min(distance(want, plain(read)), len(want))
        for key in ["all"] + categories.split("\t"):
            tally = tallies[key]
            tally[0] += 1
            tally[1] += wrong == 0
            tally[2] += len(want)
            tally[3] += wrong
    print("| category | samples | characters right | exactly right |")
    print("| --- | ---: | ---: | ---: |")
    for key in sorted(tallies, key=lambda k: (k != "all", k)):
        samples, exact, characters, wrong = tallies[key]
        print(f"| {key} | {samples} | {100 * (characters - wrong) / characters:.1f} % | {100 * exact / samples:.1f} % |")


if __name__ == "__main__":
    main()
