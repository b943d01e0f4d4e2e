#!/usr/bin/env python3
"""Runs every example of README.md as written and compares what it prints.

An example is a fenced block with lines that begin "$ ": each such line (with
the lines that continue it after a trailing backslash) is a command, and the
lines after it, up to the next command, are what it prints, standard error
included. A line "..." stands for any number of lines. Each block runs in a
scratch folder of its own holding a copy of samples/, with quintarel first on
the PATH and messages in English.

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


def main():
    repository, bin_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    environment = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ['PATH'], LC_ALL='C')
    for name in ('LANG', 'LC_MESSAGES'):
        environment.pop(name, None)
    failures = 0
    for start, block in examples(os.path.join(repository, 'README.md')):
        with tempfile.TemporaryDirectory(prefix='quintarel-readme-') as scratch:
            shutil.copytree(os.path.join(repository, 'samples'), os.path.join(scratch, 'samples'))
            # Each command's output ends at a line that no command prints.
            mark = '--- quintarel readme example ends ---'
            script = ''.join(f'{command} 2>&1\nstatus=$?; echo "{mark}"; (exit $status)\n'
                             for command, _ in block)
            run = subprocess.run(['bash', '-c', script], cwd=scratch, env=environment,
                                 stdout=subprocess.PIPE, text=True)
            outputs = run.stdout.split(mark + '\n')
            for (command, expected), printed in zip(block, outputs):
                got = printed.splitlines()
                if not matches(expected, got):
                    failures += 1
                    print(f'README.md, block at line {start}: $ {command}\n'
                          f'expected:\n' + '\n'.join(expected) + '\ngot:\n' + '\n'.join(got) + '\n')
            if len(outputs) != len(block) + 1:
                failures += 1
                print(f'README.md, block at line {start}: the shell stopped early')
    if failures == 0:
        print('every README example as shown')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
