#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there:
# the programs, the menu entries, the icons, the man pages, the completion and
# the Debian documents; and how the windows answer on the command line.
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

# The windows print --help and --version without a display, and say in one
# line that there is none rather than aborting.
for program in Velorin Calbrey; do
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/$program" --version 2>&1)
    [[ $got == "$program $version" ]] || fail "$program --version says '$got'"
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/$program" --help 2>&1)
    status=$?
    [[ $status -eq 0 && $got == "usage: $program [PICTURE-FILE]"* && $got == *--version* ]] ||
        fail "$program --help (status $status): $got"
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/$program" 2>&1)
    status=$?
    [[ $status -eq 1 && $got == "$program: cannot open a display (DISPLAY is not set, or no X server answers)" ]] ||
        fail "$program without a display (status $status): $got"
done

for program in velorin calbrey; do
    desktop=$usr/share/applications/$program.desktop
    if [[ -f $desktop ]]; then
        # Hints too: two main categories, for one, put the entry in two menus.
        report=$(desktop-file-validate "$desktop" 2>&1)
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

# A man page for each program: its NAME line, the version, no warning from
# groff, and for quintarel every option --help names and the sections a
# reader looks for.
for program in quintarel Velorin Calbrey; do
    page=$usr/share/man/man1/$program.1.gz
    if [[ ! -f $page ]]; then
        fail "$page missing"
        continue
    fi
    name=$(lexgrog "$page" 2>&1)
    [[ $name == *"$program - turn "* ]] || fail "$program.1 NAME: $name"
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "$program.1: $warnings"
    text=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
    grep -q "Quintarel $version" <<<"$text" || fail "$program.1 lacks the version"
    for option in $("$usr/bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$option" <<<"$text" || fail "$program.1 lacks $option"
    done
done
sections=$(MANWIDTH=200 man -l "$usr/share/man/man1/quintarel.1.gz" 2>/dev/null | grep '^[A-Z]' | tr '\n' ,)
[[ $sections == *,NAME,SYNOPSIS,DESCRIPTION,COMMANDS,OPTIONS,"EXIT STATUS",ENVIRONMENT,FILES,EXAMPLES,"SEE ALSO",* ]] ||
    fail "quintarel.1's sections: $sections"
# At 80 columns no option is hyphenated across lines in the synopsis.
synopsis=$(MANWIDTH=80 man -l "$usr/share/man/man1/quintarel.1.gz" 2>/dev/null | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p')
if grep -q -e '-$' <<<"$synopsis"; then fail "quintarel.1's synopsis breaks a word: $synopsis"; fi

# The Debian documents: the licences, and a changelog whose top entry is this version.
doc=$usr/share/doc/quintarel
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" 2>/dev/null ||
    fail "$doc/copyright missing or not in the copyright format"
for licence in Expat libpng Zlib; do
    grep -qx "License: $licence" "$doc/copyright" 2>/dev/null || fail "copyright lacks the $licence licence text"
done
top=$(gzip -dc "$doc/changelog.gz" 2>/dev/null | head -1)
[[ $top == "quintarel ($version) "* ]] || fail "changelog.gz's top entry: $top"

completion=$usr/share/bash-completion/completions/quintarel
if [[ -f $completion ]]; then
    bash -n "$completion" || fail "$completion does not parse"
    grep -q 'complete -F _quintarel quintarel' "$completion" || fail "$completion registers nothing"
else
    fail "$completion missing"
fi

[[ $failures -eq 0 ]] && echo "installed tree complete"
exit $((failures > 0))
