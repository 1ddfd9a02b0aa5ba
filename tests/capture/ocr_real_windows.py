#!/usr/bin/env python3
"""Pictures of real windows of other toolkits for the text recognition benchmark: xterm and GTK
(zenity) dialogs and list views on a private Xvfb desktop with openbox's title bars, at scale 1
and 2, each window's picture (its frame included) saved as N.png with its text as N.txt (the
lines in reading order, then a last line of tab-separated categories), as `ocr_benchmark --save`
writes them. Then `ocr_benchmark --read FOLDER` reads them and
`ocr_plain_tesseract.py FOLDER` gives plain tesseract's reading. Not a test.

    ocr_real_windows.py FOLDER        (needs Xvfb, openbox, xterm, zenity, xdotool, x11-utils,
                                       imagemagick, fonts-noto-cjk, fonts-dejavu-core)
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import time

# (category, script, title, command builder, expected lines below the title)
TERMINAL_EN = ["$ ls -l /etc/hostname", "-rw-r--r-- 1 root root 13 Dec 14 09:12 /etc/hostname",
               "$ grep -c processor /proc/cpuinfo", "2"]
TERMINAL_ZH = ["下载完成：共 12 个文件", "正在检查更新，请稍候", "错误：找不到配置文件"]
TERMINAL_TW = ["下載完成：共 12 個檔案", "正在檢查更新，請稍候"]


def xterm(lines, font, size):
    text = "\\n".join(line.replace("%", "%%").replace("'", "'\\''") for line in lines)
    # No cursor: its block would be read as a character.
    return ["xterm", "-fa", font, "-fs", str(size), "-geometry", "64x8", "-e",
            "sh", "-c", f"printf '\\033[?25l{text}'; sleep 60"]


def zenity_question(text, ok, cancel):
    return ["zenity", "--question", "--no-wrap", f"--text={text}", f"--ok-label={ok}", f"--cancel-label={cancel}"]


def zenity_list(text, column_names, rows, ok, cancel):
    command = ["zenity", "--list", "--width=420", "--height=260", f"--text={text}", f"--ok-label={ok}",
               f"--cancel-label={cancel}"]
    command += [f"--column={name}" for name in column_names]
    for row in rows:
        command += row
    return command


LIST_ROWS = [["报告.docx", "24 KB"], ["照片.png", "1.2 MB"], ["笔记.txt", "3 KB"]]
LIST_ROWS_EN = [["report.docx", "24 KB"], ["photo.png", "1.2 MB"], ["notes.txt", "3 KB"]]

CASES = [
    ("xterm", "English", "终端 Terminal", lambda s: xterm(TERMINAL_EN, "DejaVu Sans Mono", 11 * s), TERMINAL_EN),
    ("xterm", "Simplified", "终端", lambda s: xterm(TERMINAL_ZH, "Noto Sans Mono CJK SC", 11 * s), TERMINAL_ZH),
    ("xterm", "Traditional", "終端機", lambda s: xterm(TERMINAL_TW, "Noto Sans Mono CJK TC", 11 * s), TERMINAL_TW),
    ("GTK dialog", "Simplified", "确认删除",
     lambda s: zenity_question("确定要删除这个文件吗？\n删除后无法恢复。", "删除", "取消"),
     ["确定要删除这个文件吗？", "删除后无法恢复。", "取消 删除"]),
    ("GTK dialog", "Traditional", "確認刪除",
     lambda s: zenity_question("確定要刪除這個檔案嗎？\n刪除後無法復原。", "刪除", "取消"),
     ["確定要刪除這個檔案嗎？", "刪除後無法復原。", "取消 刪除"]),
    ("GTK dialog", "English", "Confirm",
     lambda s: zenity_question("Delete this file?\nIt cannot be restored.", "Delete", "Cancel"),
     ["Delete this file?", "It cannot be restored.", "Cancel Delete"]),
    ("GTK list", "Simplified", "选择文件",
     lambda s: zenity_list("请选择要打开的文件：", ["名称", "大小"], LIST_ROWS, "打开", "取消"),
     ["请选择要打开的文件：", "名称 大小"] + [" ".join(row) for row in LIST_ROWS] + ["取消 打开"]),
    ("GTK list", "English", "Choose a file",
     lambda s: zenity_list("Choose the file to open:", ["Name", "Size"], LIST_ROWS_EN, "Open", "Cancel"),
     ["Choose the file to open:", "Name Size"] + [" ".join(row) for row in LIST_ROWS_EN] + ["Cancel Open"]),
]


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def frame_geometry(window, env):
    info = run(["xwininfo", "-frame", "-id", window], env=env).stdout
    value = {key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
             for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    extents = run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], env=env).stdout
    left, right, top, bottom = (list(map(int, re.findall(r"\d+", extents.split("=")[-1]))) + [0, 0, 0, 0])[:4]
    return (value["Absolute upper-left X"] - left, value["Absolute upper-left Y"] - top,
            value["Width"] + left + right, value["Height"] + top + bottom)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for tool in ("Xvfb", "openbox", "xterm", "zenity", "xdotool", "xwininfo", "import"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing")
    index = 0
    for scale in (1, 2):
        display = f":{70 + scale}"
        server = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{1280 * scale}x{800 * scale}x24", "-nolisten",
                                   "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        env = dict(os.environ, DISPLAY=display, GDK_SCALE=str(scale), LANG="C.UTF-8", NO_AT_BRIDGE="1")
        env.pop("WAYLAND_DISPLAY", None)
        time.sleep(1)
        manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        try:
            for kind, script, title, command, lines in CASES:
                full = command(scale)
                if full[0] == "zenity":
                    full.append(f"--title={title}")
                else:
                    full[1:1] = ["-T", title]
                program = subprocess.Popen(full, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    found = run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                                env=env, timeout=20).stdout.split()
                    time.sleep(1.5)
                    x, y, width, height = frame_geometry(found[0], env)
                    picture = folder / f"{index}.png"
                    run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage", str(picture)],
                        env=env, check=True)
                    categories = ["real window", kind, script, f"ratio {scale}"]
                    (folder / f"{index}.txt").write_text("\n".join([title] + lines + ["\t".join(categories)]),
                                                         encoding="utf-8")
                    index += 1
                finally:
                    program.terminate()
                    program.wait()
        finally:
            manager.terminate()
            manager.wait()
            server.terminate()
            server.wait()
    print(f"{index} windows in {folder}")


if __name__ == "__main__":
    main()
