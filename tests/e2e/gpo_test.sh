#!/usr/bin/env bash
# Group Policy files from the real console program under Wine: a profile exported with
# --gpo, the registry then set otherwise, and each Registry.pol applied back (read by the
# program's own reader) gives the profile's values, read with Wine's reg; check then finds no
# difference. The administrative template written with --admx is well-formed (xmllint), its
# references resolve, and it lists every setting whose values lie under a policies key exactly
# once, worked out here from `describe --json` apart from the program's own rule.
source "$(dirname "$0")/lib.sh"
e2e_init

CLI="$(dirname "$EXE")/../cli/marrowfen-cli.exe"
[ -x "$CLI" ] || { echo "  FAIL $E2E_NAME: no console program at $CLI"; exit 1; }
cli() { wine "$CLI" "$@" </dev/null 2>"$E2E_TMP/err" | tr -d '\r'; return "${PIPESTATUS[0]}"; }
winpath() { echo "Z:${1//\//\\}"; }

E2E_TMP=$(mktemp -d)
SYSTEM='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System'
EXPLORER_U='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\Explorer'
EXPLORER_M='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer'
RATINGS='HKLM\Software\Microsoft\Windows\CurrentVersion\Policies\Ratings'
MAIN='HKCU\Software\Microsoft\Internet Explorer\Main'
restore=$(mktemp)
for key in "$SYSTEM" "$EXPLORER_U" "$EXPLORER_M" "$RATINGS" "$RATINGS\\.Default" "$MAIN"; do
  wreg export "$key" "$(winpath "$E2E_TMP")\\saved-$(echo "$key" | md5sum | cut -c1-8).reg" /y \
    </dev/null >/dev/null 2>&1 && echo "$key" >>"$restore"
done
on_exit "while read -r k; do wine reg import \"Z:${E2E_TMP//\//\\}\\\\saved-\$(echo \"\$k\" | md5sum | cut -c1-8).reg\" /reg:64 </dev/null >/dev/null 2>&1; done <'$restore'; rm -rf '$E2E_TMP' '$restore'"

# ---- export --gpo from a profile, then apply each half over other values
cat >"$E2E_TMP/fleet.json" <<'JSON'
{"marrowfen": 1, "settings": {
  "computer.disable-shutdown": "on",
  "computer.disable-content-advisor": "off",
  "user.disable-task-manager": "on",
  "user.disable-logoff": null,
  "ie.start-page": "https://example.org/caf\u00e9",
  "misc.enable-dhcp": "on"}}
JSON
gpo="$E2E_TMP/gpo"
rc=0
cli export --gpo "$(winpath "$gpo")" --profile "$(winpath "$E2E_TMP/fleet.json")" >/dev/null || rc=$?
check "$rc" 0 "export --gpo exits 0"
check "$(grep -c 'left out: misc.enable-dhcp' "$E2E_TMP/err")" 1 "the DHCP box is named as left out"
check "$(ls "$gpo" "$gpo/Machine" "$gpo/User" 2>/dev/null | tr '\n' ' ')" \
  "$gpo: Machine User gpt.ini  $gpo/Machine: Registry.pol  $gpo/User: Registry.pol " \
  "Machine\\Registry.pol, User\\Registry.pol and gpt.ini"
check "$(tr -d '\r' <"$gpo/gpt.ini" | grep -c '^Version=65537$')" 1 "gpt.ini counts one change of each half"
check "$(head -c 8 "$gpo/Machine/Registry.pol" | od -An -tx1 | tr -d ' \n')" 5052656701000000 \
  "the PReg header"

reg_add "$EXPLORER_M" NoClose REG_DWORD 0
reg_add "$SYSTEM" DisableTaskmgr REG_DWORD 0
reg_add "$EXPLORER_U" NoLogOff REG_DWORD 1
reg_add "$MAIN" "Start Page" REG_SZ before
reg_add "$RATINGS" Key REG_BINARY 0102
reg_add "$RATINGS\\.Default" Enabled REG_DWORD 0
rc=0
cli check "$(winpath "$gpo/User/Registry.pol")" >/dev/null || rc=$?
check "$rc" 1 "check finds the user half's values different"
for half in Machine User; do
  rc=0
  cli apply "$(winpath "$gpo/$half/Registry.pol")" >/dev/null || rc=$?
  check "$rc" 0 "apply $half\\Registry.pol exits 0 ($(head -c 300 "$E2E_TMP/err"))"
done
check "$(reg_get "$EXPLORER_M" NoClose)" "REG_DWORD 0x1" "computer.disable-shutdown on"
check "$(reg_get "$RATINGS\\.Default" Enabled)" "REG_DWORD 0x1" "Content Advisor off: its policy on"
check "$(reg_get "$RATINGS" Key)" absent "Content Advisor off: the password deleted"
check "$(reg_get "$SYSTEM" DisableTaskmgr)" "REG_DWORD 0x1" "user.disable-task-manager on"
check "$(reg_get "$EXPLORER_U" NoLogOff)" absent "user.disable-logoff absent (a **del. record)"
# reg query prints in the console's code page: the text is read from an export (UTF-16LE).
wreg export "$MAIN" "$(winpath "$E2E_TMP/main.reg")" /y </dev/null >/dev/null 2>&1
check "$(iconv -f UTF-16LE -t UTF-8 "$E2E_TMP/main.reg" | tr -d '\r' | grep '^"Start Page"=')" \
  '"Start Page"="https://example.org/café"' "the start page's text"
for half in Machine User; do
  rc=0
  cli check "$(winpath "$gpo/$half/Registry.pol")" >/dev/null || rc=$?
  check "$rc" 0 "check $half\\Registry.pol finds no difference after apply"
done

# A file cut short is refused with the byte offset, and nothing is written.
head -c -3 "$gpo/User/Registry.pol" >"$E2E_TMP/cut.pol"
mkdir -p "$E2E_TMP/bad/User" && mv "$E2E_TMP/cut.pol" "$E2E_TMP/bad/User/Registry.pol"
reg_add "$SYSTEM" DisableTaskmgr REG_DWORD 0
rc=0
cli apply "$(winpath "$E2E_TMP/bad/User/Registry.pol")" >/dev/null || rc=$?
check "$rc" 2 "a cut file is refused"
check "$(grep -c 'Registry.pol: byte [0-9]*: ' "$E2E_TMP/err")" 1 "with the byte offset"
check "$(reg_get "$SYSTEM" DisableTaskmgr)" "REG_DWORD 0x0" "and nothing is written"

# ---- export --admx
adm="$E2E_TMP/adm"
rc=0
json=$(cli --json export --admx "$(winpath "$adm")") || rc=$?
check "$rc" 0 "export --admx exits 0"
check "$(xmllint --noout "$adm/Marrowfen.admx" "$adm/en-US/Marrowfen.adml" 2>&1 && echo well-formed)" \
  well-formed "xmllint reads both files"

ids=$(cli list --json | python3 -c 'import json,sys; print(" ".join(s["id"] for s in json.load(sys.stdin)["settings"]))')
for id in $ids; do
  cli describe --json "$id"
  echo
done >"$E2E_TMP/describe.jsonl"
verdict=$(python3 - "$adm" "$E2E_TMP/describe.jsonl" "$json" <<'PY'
import json, re, sys, xml.etree.ElementTree as ET
adm, described, exported = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
ns = {"p": "http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions"}
admx = ET.parse(adm + "/Marrowfen.admx").getroot()
adml = ET.parse(adm + "/en-US/Marrowfen.adml").getroot()
strings = {s.get("id"): (s.text or "") for s in adml.iter("{%s}string" % ns["p"])}
faults = []
def ref(value):
    m = re.fullmatch(r"\$\(string\.([A-Za-z_][A-Za-z0-9_]*)\)", value or "")
    if not m or m.group(1) not in strings or not strings[m.group(1)].strip():
        faults.append("unresolved " + str(value))
categories = {c.get("name") for c in admx.iter("{%s}category" % ns["p"])}
supported = {d.get("name") for d in admx.iter("{%s}definition" % ns["p"])}
for e in admx.iter():
    for attr in ("displayName", "explainText"):
        if e.get(attr) is not None:
            ref(e.get(attr))
for p in admx.iter("{%s}parentCategory" % ns["p"]):
    if p.get("ref") not in categories:
        faults.append("no category " + p.get("ref"))
for p in admx.iter("{%s}supportedOn" % ns["p"]):
    if p.get("ref") is not None and p.get("ref") not in supported:
        faults.append("no supportedOn " + p.get("ref"))
policies = [p.get("name") for p in admx.iter("{%s}policy" % ns["p"])]
prefixes = ("software\\policies\\", "software\\microsoft\\windows\\currentversion\\policies\\")
def name(id):
    return "_".join("".join(w[:1].upper() + w[1:] for w in part.split("-")) for part in id.split("."))
expected = []
text, at, documents = open(described, encoding="utf-8").read(), 0, []
while text[at:].strip():
    at += len(text[at:]) - len(text[at:].lstrip())
    document, at = json.JSONDecoder().raw_decode(text, at)
    documents.append(document)
for document in documents:
    s = document["setting"]
    keys = [v.split("\\", 1)[1].lower() for v in s["values"]]
    if all(k.startswith(prefixes) for k in keys):
        expected.append(name(s["id"]))
for n in set(expected) | set(policies):
    if policies.count(n) != 1 or n not in expected:
        faults.append("%s listed %d times" % (n, policies.count(n)))
if exported["policies"] != len(policies):
    faults.append("the program said %d policies" % exported["policies"])
print("; ".join(faults) if faults else "ok %d" % len(policies))
PY
)
check "${verdict%% *}" ok "every reference resolves and every policy setting is listed once ($verdict)"
e2e_done
