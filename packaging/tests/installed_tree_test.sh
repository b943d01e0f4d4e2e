#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there:
# the programs, the menu entries, the icons, the man page and the completion.
set -uo pipefail
export LC_ALL=C  # quintarel's English texts, which the man page holds
cmake=$1 build=$2 version=$3

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
if ! DESTDIR=$dest "$cmake" --install "$build" --prefix /usr >"$dest.log" 2>&1; then
    cat "$dest.log"
    rm -f "$dest.log"
    exit 1
fi
rm -f "$dest.log"
usr=$dest/usr

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
need() {
    command -v "$1" >/dev/null || { echo "no $1: run scripts/install-deps test" >&2; exit 1; }
}
need desktop-file-validate
need lexgrog
need man

for program in Velorin Calbrey quintarel; do
    [[ -x $usr/bin/$program ]] || fail "usr/bin/$program missing or not executable"
done
got=$("$usr/bin/quintarel" --version)
[[ $got == "quintarel $version" ]] || fail "quintarel --version says '$got'"

for program in velorin calbrey; do
    desktop=$usr/share/applications/$program.desktop
    if [[ -f $desktop ]]; then
        # Hints are advice (two main categories are asked for); errors and warnings fail.
        report=$(desktop-file-validate "$desktop" 2>&1 | grep -v ': hint: ')
        [[ -z $report ]] || fail "$desktop: $report"
        grep -qx "Icon=$program" "$desktop" || fail "$desktop names no icon $program"
    else
        fail "$desktop missing"
    fi
    svg=$usr/share/icons/hicolor/scalable/apps/$program.svg
    grep -q '<svg' "$svg" 2>/dev/null || fail "$svg missing or not SVG"
    png=$usr/share/icons/hicolor/48x48/apps/$program.png
    # The PNG signature, then the IHDR chunk's width and height (48 x 48).
    header=$(od -An -tx1 -N24 "$png" 2>/dev/null | tr -d ' \n')
    [[ $header == 89504e470d0a1a0a0000000d49484452000000300000003* ]] || fail "$png is no 48 x 48 PNG"
done
grep -qx "Exec=Velorin %f" "$usr/share/applications/velorin.desktop" || fail "velorin.desktop Exec"
grep -qx "Exec=Calbrey %f" "$usr/share/applications/calbrey.desktop" || fail "calbrey.desktop Exec"

page=$usr/share/man/man1/quintarel.1.gz
if [[ -f $page ]]; then
    name=$(lexgrog "$page" 2>&1)
    [[ $name == *'quintarel - turn pictures into Rem and Data lines'* ]] || fail "man page NAME: $name"
    text=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
    # Every option --help names is in the page, and so is the version.
    for option in $("$usr/bin/quintarel" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$option" <<<"$text" || fail "man page lacks $option"
    done
    grep -q "quintarel $version" <<<"$text" || fail "man page lacks the version"
else
    fail "$page missing"
fi

completion=$usr/share/bash-completion/completions/quintarel
if [[ -f $completion ]]; then
    bash -n "$completion" || fail "$completion does not parse"
    grep -q 'complete -F _quintarel quintarel' "$completion" || fail "$completion registers nothing"
else
    fail "$completion missing"
fi

[[ $failures -eq 0 ]] && echo "installed tree complete"
exit $((failures > 0))
