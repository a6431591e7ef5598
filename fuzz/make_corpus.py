#!/usr/bin/env python3
"""Writes the seed corpora in fuzz/corpus/<target>/: one file per seed.

The targets in SEEDS read their input as UTF-16LE code units; command_line takes two texts
cut at U+FFFF. The targets in FILE_SEEDS read whole files, given here as bytes. Run again
after changing a seed below; files are named by a hash of their bytes.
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


def utf16_file(text: str, bom: bool = True) -> bytes:
    return (b"\xff\xfe" if bom else b"") + text.encode("utf-16-le", "surrogatepass")


def pol_file(records) -> bytes:
    out = b"PReg\x01\0\0\0"
    for key, name, kind, data in records:
        out += "[".encode("utf-16-le") + (key + "\0;" + name + "\0;").encode("utf-16-le", "surrogatepass")
        out += kind.to_bytes(4, "little") + ";".encode("utf-16-le")
        out += len(data).to_bytes(4, "little") + ";".encode("utf-16-le") + data + "]".encode("utf-16-le")
    return out


V5 = "Windows Registry Editor Version 5.00\r\n\r\n"

FILE_SEEDS = {
    "reg_file": [
        utf16_file(
            V5 + "[HKEY_CURRENT_USER\\Software\\MarrowfenTest\\Export]\r\n"
            '@="def"\r\n'
            '"exp"=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,74,00,\\\r\n'
            "  25,00,00,00\r\n"
            '"multi"=hex(7):6f,00,6e,00,65,00,00,00,00,00\r\n'
            '"na\\"me\\\\x"="a\\\\b\\"c"\r\n'
            '"q"=hex(b):05,00,00,00,00,00,00,00\r\n'
            '"d"=dword:00001a2b\r\n'
            '"bin"=hex:01,fe\r\n'
            '"gone"=-\r\n'
            '"odd"=hex(1):61,00,62\r\n'
            '"none"=hex(0):\r\n'
            '"new\\nline"="a\\rb"\r\n\r\n'
            "[-HKEY_LOCAL_MACHINE\\Software\\Old]\r\n\r\n"
        ),
        utf16_file(
            "Windows Registry Editor Version 5.00\n; comment\n"
            "[hkey_classes_root]\n@=\"\u65e5\u672c \U0001F600 \ud800\"\n"
            "[HKEY_USERS\\.DEFAULT\\k]]]\n\"b\"=hex: 01 , \\\n\t02\n",
            bom=False,
        ),
        (
            b"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Caf\xe9]\r\n"
            b'"na\xefve"="\xe9\x80\x9f"\r\n"e"=hex(2):41,e9,80,00\r\n'
            b'"m"=hex(7):61,00,62,00,00\r\n"d"=DWORD:e9\r\n'
        ),
        utf16_file(V5 + "[HKEY_CURRENT_USER\\a]\r\n\"b\"=hex:01,\\"),
        utf16_file(V5 + "[HKEY_CURRENT_USER\\a]\r\n\"d\"=dword:123456789\r\n"),
        b"\xef\xbb\xbfREGEDIT4\r\n",
        # Version 5 as 8-bit text: UTF-8 read, anything else refused at its line.
        (V5 + '[HKEY_CURRENT_USER\\Software\\Caf\u00e9]\r\n"\u20ac"="\U0001F600"\r\n').encode("utf-8"),
        V5.encode("ascii") + b"[HKEY_CURRENT_USER\\Caf\xe9]\r\n",
        # Names that would break a message's lines or brackets.
        utf16_file(V5 + '[HKEY_CURRENT_USER\\a]\r\n"x]\\r\\n[HKEY_LOCAL_MACHINE\\\\b]"=dword:1\r\n\x1b[31m\r\n'),
    ],
    "profile": [
        (
            '{\n  "marrowfen": 1,\n  "settings": {\n'
            '    "computer.disable-shutdown": "on",\n'
            '    "ie.start-page": "https://\u00fcber.example/\u65e5?q=\\"a\\\\b\\"",\n'
            '    "misc.recycle-bin-size": 10,\n'
            '    "user.disable-task-manager": null,\n'
            '    "ie.window-title": "\\u0000\\ud83d\\ude00\\t"\n  }\n}\n'
        ).encode("utf-8"),
        b"\xef\xbb\xbf" + '{"marrowfen": 1, "settings": {}}'.encode("utf-8"),
        utf16_file('{"marrowfen": 1, "settings": {"ie.local-page": "C:\\\\\u00e9t\u00e9"}}'),
        b'{"marrowfen": 1, "settings": {"a": "on", "a": "off"}}',
        b'{"marrowfen": 2, "settings": {}, "extra": [1, 2.5, true, {"x": null}]}',
        b'{"marrowfen": 1, "settings": {"n": -9223372036854775808, "m": 18446744073709551615}}',
        b'{\n  "marrowfen": 1,\n  "settings": {"a" "on"}\n',
        b"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
        # The depth limit: 16 levels read on, 17 refused, and 20,000 closed again (the tree a
        # parser would build and copy); brackets inside a string are text.
        b'{"marrowfen": 1, "settings": {"a": ' + b"[" * 14 + b"]" * 14 + b"}}",
        b'{"marrowfen": 1, "settings": {"a": ' + b"[" * 15 + b"]" * 15 + b"}}",
        b'{"marrowfen": 1, "settings": {"ie.window-title": ' + b"[" * 20000 + b"]" * 20000 + b"}}",
        b'{"marrowfen": 1, "settings": {"a": "[[[[{{{{\\"[[[[[[[[[[[[[[[[[[[["}}',
        # UTF-16 cut in half a character.
        utf16_file('{"marrowfen": 1, "settings": {}}') + b" ",
    ],
    "policy_file": [
        pol_file([
            ("Software\\Policies\\Microsoft\\Windows\\System", "DisableCMD", 4, b"\x02\0\0\0"),
            ("P", "**del.NoRun", 1, " \0".encode("utf-16-le")),
            ("\u00e9\U0001F600", "", 3, b"\xab"),
            ("K", "**DeleteValues", 1, "a;b\0".encode("utf-16-le")),
        ]),
        pol_file([]),
        pol_file([("K", "v", 4, b"\x01\0\0\0")])[:-1],
        b"PReg\x02\0\0\0",
    ],
    # The first byte: 1 the machine half changed, 2 the user half, 3 both.
    "gpt_ini": [
        b"\x01",
        b"\x03[General]\r\ngPCMachineExtensionNames=[{827D319E-6EAC-11D2-A4EA-00C04F79F83A}"
        b"{803E14A0-B4FB-11D0-A0D0-00A0C90F574B}]\r\nVersion=65535\r\ndisplayName=Caf\xe9\r\n",
        b"\x02stray\n[general]\nversion = 7\nVersion=9\n[Other]\nx=1",
        b"\x01[General]\r\ngPCMachineExtensionNames=garbage[{35378eac-683f-11d2-a89a-00c04fbbcfa2}"
        b"{d02b1f72-3407-48ae-ba88-e8213c6761f1}][unclosed\r\n",
        b"\x03" + utf16_file("[General]\r\nVersion=4294967295\r\n"),
        b"\x00[Other]",
    ],
}


# The id header and the script, cut at a 0xFF byte; the program's own pair first.
ROOT = pathlib.Path(__file__).resolve().parent.parent
FILE_SEEDS["string_table"] = [
    (ROOT / "src/tweaks/settings_text_ids.h").read_bytes() + b"\xff"
    + (ROOT / "src/tweaks/settings_text.rc").read_bytes(),
    b"#define A 1\n#define B 0x2\xffSTRINGTABLE { A \"x\"\"y\" 2, L\"\\\\ \\n \xc3\xa9\" }",
    b"\xffSTRINGTABLE\nLANGUAGE 9, 1 /* x */\nBEGIN\n 7, \"\xf0\x9d\x84\x9e\"\nEND\n",
    b"#define A 1\n#define A 2\xffSTRINGTABLE BEGIN A \"open\nEND",
]

ADMX_NS = b'xmlns="http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions"'
FILE_SEEDS["admx"] = [
    b'<?xml version="1.0" encoding="utf-8"?>\n<policyDefinitions revision="1.0" schemaVersion="1.0" '
    + ADMX_NS + b'>\n<policyNamespaces><target prefix="p" namespace="N.S"/></policyNamespaces>\n'
    b'<resources minRequiredRevision="1.0"/><supportedOn><definitions>'
    b'<definition name="S" displayName="$(string.S)"/></definitions></supportedOn>'
    b'<categories><category name="T" displayName="$(string.T)"/><category name="C" '
    b'displayName="$(string.C)"><parentCategory ref="T"/></category></categories><policies>'
    b'<policy name="P" class="Machine" displayName="$(string.P)" explainText="$(string.P_E)" '
    b'key="Software\\Policies\\A &amp; B" valueName="V">'
    b'<parentCategory ref="C"/><supportedOn ref="S"/><enabledValue><decimal value="1"/></enabledValue>'
    b'<disabledValue><string>&#13;x&lt;</string></disabledValue></policy>'
    b'<policy name="L" class="User" displayName="$(string.P)" explainText="$(string.P_E)" key="K">'
    b'<parentCategory ref="C"/><supportedOn ref="S"/><enabledList><item key="K" valueName="a">'
    b'<value><decimal value="0"/></value></item></enabledList><disabledList><item key="K" '
    b'valueName="b"><value><delete/></value></item></disabledList></policy></policies>'
    b'</policyDefinitions>\n',
    b'\xef\xbb\xbf<policyDefinitionResources revision="1.0" schemaVersion="1.0" ' + ADMX_NS
    + b'><displayName>D</displayName><description>&#x1F600;\xc3\xa9</description><resources>'
    b'<stringTable><string id="a">x &amp; y\r\nz</string><string id="b"/></stringTable>'
    b'</resources></policyDefinitionResources>',
    b"<!-- c --><a x='1' y=\"&#60;\t\"><b/>text<!-- d --></a>",
    b'<!DOCTYPE a><a/>',
]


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
    for target, seeds in FILE_SEEDS.items():
        folder = root / target
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.iterdir():
            old.unlink()
        for data in seeds:
            (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


if __name__ == "__main__":
    main()
