#!/usr/bin/env python3
"""Runs every example of README.md as written and compares what it prints.

An example is a fenced block with lines that begin "$ ": each such line (with
the lines that continue it after a trailing backslash) is a command, and the
lines after it, up to the next command, are what it prints, standard error
included. A line "..." stands for any number of lines. Each block runs in a
scratch folder of its own holding a copy of samples/, with quintarel first on
the PATH and messages in English; then every block runs again, one after
another in one such folder, as a reader types them in order.

Usage: readme_examples_test.py REPOSITORY BIN_DIR"""
import os
import shutil
import subprocess
import sys
import tempfile


def examples(readme):
    """Yields (line number, [(command, expected lines)]) for each block."""
    block, start, inside = [], 0, False
    for number, line in enumerate(open(readme, encoding='utf-8'), 1):
        line = line.rstrip('\n')
        if line.startswith('```'):
            if inside and any(l.startswith('$ ') for l in block):
                yield start, commands(block)
            block, start, inside = [], number, not inside
        elif inside:
            block.append(line)


def commands(block):
    out = []
    lines = iter(block)
    for line in lines:
        if line.startswith('$ '):
            command = line[2:]
            while command.endswith('\\'):
                command = command[:-1] + next(lines).lstrip()
            out.append((command, []))
        elif out:
            out[-1][1].append(line)
    return out


def matches(expected, got):
    if not expected:
        return not got
    if expected[0] == '...':
        return any(matches(expected[1:], got[i:]) for i in range(len(got) + 1))
    return bool(got) and got[0] == expected[0] and matches(expected[1:], got[1:])


def run(commands, scratch, environment):
    """Runs the commands one after another in one shell in `scratch`, as a
    reader types them; returns what each printed, or None for a command the
    shell never reached."""
    # Each command's output ends at a line that no command prints.
    mark = '--- quintarel readme example ends ---'
    script = ''.join(f'{command} 2>&1\nstatus=$?; echo "{mark}"; (exit $status)\n'
                     for command in commands)
    done = subprocess.run(['bash', '-c', script], cwd=scratch, env=environment,
                          stdout=subprocess.PIPE, text=True)
    outputs = done.stdout.split(mark + '\n')[:len(commands)]
    return outputs + [None] * (len(commands) - len(outputs))


def failures_of(where, steps, outputs):
    """Prints each command whose output differs; returns how many."""
    failures = 0
    for (start, command, expected), printed in zip(steps, outputs):
        if printed is None:
            print(f'README.md, {where}block at line {start}: the shell stopped before $ {command}')
            return failures + 1
        got = printed.splitlines()
        if not matches(expected, got):
            failures += 1
            print(f'README.md, {where}block at line {start}: $ {command}\n'
                  f'expected:\n' + '\n'.join(expected) + '\ngot:\n' + '\n'.join(got) + '\n')
    return failures


def in_scratch(repository, body):
    """Calls body(scratch) in a new scratch folder holding a copy of samples/."""
    with tempfile.TemporaryDirectory(prefix='quintarel-readme-') as scratch:
        shutil.copytree(os.path.join(repository, 'samples'), os.path.join(scratch, 'samples'))
        return body(scratch)


def main():
    repository, bin_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    environment = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ['PATH'], LC_ALL='C')
    for name in ('LANG', 'LC_MESSAGES'):
        environment.pop(name, None)
    blocks = [[(start, command, expected) for command, expected in block]
              for start, block in examples(os.path.join(repository, 'README.md'))]
    failures = 0
    # Each block alone, then all of them in order in one folder, as a reader
    # who types the README from the top sees them: a later block must not
    # show what an earlier one left behind.
    for steps in blocks:
        failures += in_scratch(repository, lambda scratch: failures_of(
            '', steps, run([c for _, c, _ in steps], scratch, environment)))
    every = [step for steps in blocks for step in steps]
    failures += in_scratch(repository, lambda scratch: failures_of(
        'all blocks in order, ', every, run([c for _, c, _ in every], scratch, environment)))
    if failures == 0:
        print('every README example as shown, each block alone and all in order')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
