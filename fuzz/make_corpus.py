#!/usr/bin/env python3
"""Writes the seed corpora in fuzz/corpus/<target>/: one UTF-16LE file per seed.

The targets read their input as UTF-16LE code units; command_line takes two texts cut
at U+FFFF. Run again after changing a seed below; files are named by a hash of their bytes.
"""
import hashlib
import pathlib

SEP = "\uffff"

SEEDS = {
    "registry_path": [
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoRun",
        "hkey_local_machine\\SOFTWARE\\Policies\\Ratings\\.Default\\",
        "HKEY_CLASSES_ROOT\\Value",
        "HKEY_CURRENT_USER\\",
        "HKEY_CURRENT_USER\\Software\\\\Doubled\\v",
        "\\HKEY_CURRENT_USER\\Software\\v",
        "HKEY_USERS\\.DEFAULT\\v",
        "HKEY_LOCAL_MACHINE",
        "HKEY_LOCAL_MACHINE\\Key.With Dots\\name with blanks\u0000and NUL",
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Task Scheduler5.0\\Task Deletion",
        "HKEY_CURRENT_USER\\Software\\trailing\\\\",
        # Letters that a UTF-8 locale folds onto ASCII ones: no hive name.
        "HKEY_CLA\u017f\u017fES_ROOT\\v",
        "HKEY_LOCAL_MACH\u0131NE\\Software\\v",
    ],
    "percent": [
        "1", "0", "100", "101", " 7\t", "007", "0000000000000000000000000000100",
        "-1", "+5", "1e2", "5.0", "5 0", "0x10", "", " \t ",
        "\u0661\u0662",  # Arabic-Indic digits: not 0-9
        "\uff15",        # a full-width digit five
        "99999999999999999999999999999999",
    ],
    "command_line": [
        "\"C:\\Program Files\\Web Apps\\browser.exe\" -- \"%1\"" + SEP + "https://example.org/a b\"c",
        "C:\\Program Files\\App\\app.exe -x %1" + SEP + "http://host/?q=\"&|\"&calc",
        "  browser.EXE" + SEP + "-foo",
        "C:\\tools\\open.bat" + SEP + "/c calc",
        "C:\\tools\\open.CMD. ." + SEP + "a\\\"b\\\\",
        "\"unterminated" + SEP + "x\u0000y\ttab",
        "rundll32 url.dll,FileProtocolHandler %1" + SEP + "",
        "\"\" %1" + SEP + "file:///C:/a%20b/",
        "C:\\exe\\noext" + SEP + "\u007f\u001f\u00e9\u4e2d",
        "C:\\a.exefile.exe -x" + SEP + "trailing\\",
        "C:\\My Tools\\open.bat.. %1 C:\\x.exe" + SEP + "http://host/",
        "\\\\server\\share\\b.exe %1" + SEP + "HTTPS://host/",
        "C:browser.exe" + SEP + "//host/",
    ],
    "manifest_path": [
        "C:\\Program Files\\Marrowfen\\marrowfen.exe",
        "E:\\tool.exe",
        "tool",
        "\\\\?\\C:\\very\\long\\a.b.exe",
        "\\\\server\\share\\x.EXE.exe",
        "C:\\dir\\",
        "a/b/c.tar.gz",
        "C:x.exe",
        "",
        ".exe",
        "C:\\na\u00efve\\\u00fcn\u00efc\u00f6de.EXE",
    ],
}


def main() -> None:
    root = pathlib.Path(__file__).resolve().parent / "corpus"
    for target, seeds in SEEDS.items():
        folder = root / target
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.iterdir():
            old.unlink()
        for text in seeds:
            data = text.encode("utf-16-le", "surrogatepass")
            (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


if __name__ == "__main__":
    main()
