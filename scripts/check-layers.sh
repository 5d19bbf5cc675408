#!/usr/bin/env bash
# Fails on an #include that goes against the layers: every quoted include of a project file in
# engine/, game/, app/, tests/, tests_alloc/ and bench/ is checked against the table of allowed
# includes in docs/architecture.md (between its "layers: begin" and "layers: end" marks).
# Usage: scripts/check-layers.sh [ROOT]   (ROOT defaults to the repository; tests pass a copy)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"
doc=docs/architecture.md
[ -f "$doc" ] || { echo "check-layers: $doc is missing" >&2; exit 1; }
dirs=()
for d in engine game app tests tests_alloc bench; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -gt 0 ] || exit 0
# Sorted, so the report reads the same on every machine.
find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' \) |
  LC_ALL=C sort | awk -v doc="$doc" '
function modof(path,   best, m) {
    best = ""
    for (m in allowed)
        if (index(path "/", m "/") == 1 && length(m) > length(best)) best = m
    return best
}
BEGIN {
    inside = 0; rows = 0
    while ((getline line < doc) > 0) {
        if (line ~ /<!-- layers: begin -->/) { inside = 1; continue }
        if (line ~ /<!-- layers: end -->/) { inside = 0; continue }
        if (!inside || line !~ /^\|/) continue
        n = split(line, cell, "|")
        if (n < 4 || cell[2] !~ /`/) continue
        key = cell[2]; gsub(/[` \t]/, "", key)
        allowed[key] = " "
        list = cell[3]
        while (match(list, /`[^`]+`/)) {
            allowed[key] = allowed[key] substr(list, RSTART + 1, RLENGTH - 2) " "
            list = substr(list, RSTART + RLENGTH)
        }
        rows++
    }
    close(doc)
    if (rows == 0) { print "check-layers: no table of allowed includes in " doc > "/dev/stderr"; bad = 1; exit }
    split("engine game app tests tests_alloc bench", top, " ")
    for (i in top) project[top[i]] = 1
    bad = 0
}
{
    file = $0
    from = modof(file)
    if (from == "") {
        printf "%s: no layer in %s holds this file; add its module to the table\n", file, doc
        bad = 1; next
    }
    lineNo = 0
    while ((getline src < file) > 0) {
        lineNo++
        if (src !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        target = src
        sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", target)
        sub(/".*$/, "", target)
        first = target; sub(/\/.*$/, "", first)
        if (!(first in project) || target == first) continue
        to = modof(target)
        if (to == "") to = first
        if (to == from || index(allowed[from], " * ") || index(allowed[from], " " to " ")) continue
        rule = allowed[from]; gsub(/^ +| +$/, "", rule)
        printf "%s:%d: includes \"%s\" (%s), but %s may include only: %s\n", file, lineNo, target, to, from, (rule == "" ? "its own files" : rule)
        bad = 1
    }
    close(file)
}
END {
    if (bad) {
        print "check-layers: includes against the layers of " doc > "/dev/stderr"
        exit 1
    }
}'
