#!/bin/bash
# Runs the README's shared-palette example as written: every "$ " command of
# the block after its marker line (with "\" continuation lines), in a fresh
# folder that sees the repository's samples/, and compares what it prints
# (standard output and standard error) with the lines the README shows.
# Usage: readme_palette_example_test.sh README QUINTAREL SAMPLES
set -u
readme=$1 quintarel=$2 samples=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$(cd "$samples" && pwd)" "$work/samples"
bin=$work/bin
mkdir "$bin"
ln -s "$(cd "$(dirname "$quintarel")" && pwd)/$(basename "$quintarel")" "$bin/quintarel"

# The block: from the fence after the marker to the closing fence.
block=$(awk '/^<!-- palette example/ {found = 1; next}
             found && /^```/ {if (inside) exit; inside = 1; next}
             inside {print}' "$readme")
if [ -z "$block" ]; then
    echo "no palette example block in $readme"
    exit 1
fi

failures=0
command=
expected=
run() {
    [ -z "$command" ] && return
    local got
    got=$(cd "$work" && PATH="$bin:$PATH" LC_ALL=C bash -c "$command" 2>&1)
    if [ "$got" != "$expected" ]; then
        echo "--- $command"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got")
        failures=$((failures + 1))
    fi
}
continued=0
while IFS= read -r line; do
    if [ "$continued" = 1 ]; then
        command+=$'\n'"$line"
    elif [[ $line == '$ '* ]]; then
        run
        command=${line#'$ '}
        expected=
    else
        expected+=${expected:+$'\n'}$line
    fi
    [[ $line == *'\' ]] && continued=1 || continued=0
done <<<"$block"
run

if [ "$failures" != 0 ]; then
    echo "$failures commands of the README's example differ"
    exit 1
fi
echo "the README's palette example runs as written"
