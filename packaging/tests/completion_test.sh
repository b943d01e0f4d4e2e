#!/usr/bin/env bash
# quintarel's bash completion, through bash-completion's own helpers: each case
# is a command line ending in the word being completed, and the words offered.
set -uo pipefail
completion=$1
quintarel=${2:+$(realpath "$2")}  # optional: the program whose options are checked
helpers=/usr/share/bash-completion/bash_completion
if [[ ! -f $helpers ]]; then
    echo "no $helpers: install bash-completion (scripts/install-deps test)" >&2
    exit 1
fi
source "$helpers"
source "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir pictures out
touch sprite.bmp shadow.bmp

offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _quintarel quintarel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
expect() {
    local want=$1; shift
    local got
    got=$(offered "$@")
    if [[ "$got" != "$want" ]]; then
        echo "FAIL: '$*': offered '$got', expected '$want'"
        failures=$((failures + 1))
    fi
}

expect "--help --version decode direct export indexed info palette" quintarel ""
expect "indexed info" quintarel in
expect "--decimal" quintarel direct --dec
expect "--alpha-cut --black-transparent --decimal --flips --frame --keep-folders --map --margin --matte --no-sprite --out-dir --pad --rtf --skip-empty --spacing --tile --transparent-as --transparent-colour --unique --white-transparent" \
    quintarel direct --
expect "--alpha-cut --clear-slot --colours --dither --frame --matte --nearest --palette --quiet --reduce --transparent-as --transparent-colour -o" quintarel export -
expect "--alpha-cut --banks --clear-slot --colours --margin --matte --own-palette --pad --reduce --skip-empty --spacing --tile --transparent-as --transparent-colour -o" quintarel palette -
expect "--alpha-cut --banks --margin --matte --skip-empty --spacing --tile --transparent-as --transparent-colour" quintarel info -
expect "--addend --alpha-cut --banks --black-transparent --clear-slot --colours --decimal --dither --flips --frame --keep-folders --map --margin --matte --nearest --no-sprite --out-dir --own-palette --pad --palette --quiet --reduce --rtf --skip-empty --spacing --tile --transparent-as --transparent-colour --unique --white-transparent -o" \
    quintarel indexed -
expect "--transparent -o" quintarel decode -
expect "32768 4096 512 64 auto none" quintarel indexed --reduce ""
expect "32768 4096 512 64 auto none" quintarel export --reduce 64 --reduce ""
expect "black clear white" quintarel direct --transparent-as ""
expect "diffusion none ordered" quintarel indexed --colours 16 --dither ""
expect "h h,v v" quintarel direct --tile 8x8 --unique --flips ""
expect "" quintarel direct --tile ""
expect "" quintarel indexed --addend ""
# PICTURE, -o and --palette complete file names; --out-dir only folders.
expect "shadow.bmp sprite.bmp" quintarel direct s
expect "shadow.bmp sprite.bmp" quintarel indexed --palette s
expect "out pictures shadow.bmp sprite.bmp" quintarel export sprite.bmp -o ""
expect "out pictures" quintarel indexed --out-dir ""

# Every option offered for a command is one that quintarel takes there.
if [[ -n $quintarel ]]; then
    for command in direct indexed info export palette decode; do
        for option in $(offered quintarel "$command" -); do
            said=$(LC_ALL=C "$quintarel" "$command" "$option" 2>&1)
            if [[ $said == *"unknown option"* ]]; then
                echo "FAIL: completion offers $option for $command, which quintarel does not take"
                failures=$((failures + 1))
            fi
        done
    done
fi

[[ $failures -eq 0 ]] && echo "every completion as expected"
exit $((failures > 0))
