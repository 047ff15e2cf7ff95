#!/usr/bin/env python3
"""Checks that no source file includes a header of a floor above its own.

    check_layers.py ROOT FLOORS COMPILE_COMMANDS

ROOT is the source tree, FLOORS the floors file (docs/floors.txt: one floor a line, lowest
first, `name: folder folder ...`, folders relative to ROOT) and COMPILE_COMMANDS the build's
compile_commands.json, whose -I options are the include folders the CMake files give.

Every .cpp and .h under the folders the floors file names, and under the roots those folders lie
in (app/, platform/, base/ for this tree), is read. A file belongs to the listed folder that holds
it most closely (app/prod/data/pages before app/prod/data). Each `#include "..."` is resolved as
the compiler does: beside the including file first, then along the include folders of the file's
own translation unit (a header: of the translation units of its folder, or of every unit when
its folder has none). A header that lies outside ROOT is a library's and is not checked. A file
may include a header of its own floor or of a lower one; folders on one floor may include each
other.

Fails, with one line each, on an include of a higher floor's header
(`file:line: includes HEADER of floor N (name) above its own floor M (name)`), on a file of the
roots that lies on no floor, on a folder the floors file names that does not exist, and on a
quoted include that is found nowhere.
"""

import json
import os
import re
import shlex
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = ('.cpp', '.h')


def read_floors(path):
    """[(name, [folder, ...]), ...] lowest first, or raises ValueError naming the line."""
    floors = []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            name, sep, folders = line.partition(':')
            if not sep or not name.strip() or not folders.split():
                raise ValueError(f'{path}:{number}: expected "name: folder ..."')
            floors.append((name.strip(), [d.strip('/') for d in folders.split()]))
    if not floors:
        raise ValueError(f'{path}: names no floor')
    return floors


def include_dirs_of(entry):
    """The -I folders of one compile command, in order, made absolute."""
    args = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
    base = entry.get('directory', '.')
    dirs = []
    i = 0
    while i < len(args):
        arg = args[i]
        value = None
        for flag in ('-I', '-iquote'):
            if arg == flag and i + 1 < len(args):
                value = args[i + 1]
                i += 1
            elif arg.startswith(flag) and len(arg) > len(flag):
                value = arg[len(flag):]
        if value is not None:
            dirs.append(os.path.normpath(os.path.join(base, value)))
        i += 1
    return dirs


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    root = os.path.realpath(argv[1])
    try:
        floors = read_floors(argv[2])
    except (OSError, ValueError) as error:
        print(f'check_layers: {error}', file=sys.stderr)
        return 2
    try:
        with open(argv[3], encoding='utf-8') as f:
            commands = json.load(f)
    except (OSError, ValueError) as error:
        print(f'check_layers: {argv[3]}: {error} (the build writes it with '
              'CMAKE_EXPORT_COMPILE_COMMANDS)', file=sys.stderr)
        return 2

    faults = []
    floor_of_folder = {}
    for index, (name, folders) in enumerate(floors):
        for folder in folders:
            if folder in floor_of_folder:
                faults.append(f'{argv[2]}: folder {folder} is on two floors')
            floor_of_folder[folder] = index
            if not os.path.isdir(os.path.join(root, folder)):
                faults.append(f'{argv[2]}: folder {folder} of floor {name} does not exist')

    def floor_of(relative):
        folder = os.path.dirname(relative)
        while folder:
            if folder in floor_of_folder:
                return floor_of_folder[folder]
            folder = os.path.dirname(folder)
        return None

    def describe(index):
        return f'floor {index + 1} ({floors[index][0]})'

    # The roots are the top folders the floors live in; every source file below them is checked.
    roots = sorted({folder.split('/', 1)[0] for folder in floor_of_folder})
    files = []
    for top in roots:
        for folder, subfolders, names in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    files.append(os.path.relpath(os.path.join(folder, name), root))

    # Include folders: a translation unit's own, a header takes those of its folder's units.
    dirs_of_unit = {}
    for entry in commands:
        path = os.path.realpath(os.path.join(entry.get('directory', '.'), entry['file']))
        if os.path.commonpath([path, root]) != root:
            continue
        dirs = dirs_of_unit.setdefault(os.path.relpath(path, root), [])
        for d in include_dirs_of(entry):
            if d not in dirs:
                dirs.append(d)
    dirs_of_folder = {}
    every_dir = []
    for unit, dirs in dirs_of_unit.items():
        merged = dirs_of_folder.setdefault(os.path.dirname(unit), [])
        merged.extend(d for d in dirs if d not in merged)
        every_dir.extend(d for d in dirs if d not in every_dir)

    for relative in files:
        own = floor_of(relative)
        if own is None:
            faults.append(f'{relative}: on no floor (add its folder to {argv[2]})')
            continue
        here = os.path.dirname(os.path.join(root, relative))
        search = [here] + dirs_of_unit.get(
            relative, dirs_of_folder.get(os.path.dirname(relative), every_dir))
        with open(os.path.join(root, relative), encoding='utf-8', errors='replace') as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            found = next((os.path.realpath(os.path.join(d, header)) for d in search
                          if os.path.isfile(os.path.join(d, header))), None)
            if found is None:
                faults.append(f'{relative}:{number}: includes "{header}", found nowhere')
                continue
            if os.path.commonpath([found, root]) != root:
                continue  # a library's header
            target = os.path.relpath(found, root)
            theirs = floor_of(target)
            if theirs is None:
                continue  # outside the checked roots (a generated or test file): not a floor's
            if theirs > own:
                faults.append(f'{relative}:{number}: includes {target} of {describe(theirs)} '
                              f'above its own {describe(own)}')

    for fault in faults:
        print(fault)
    print(f'check_layers: {len(files)} files on {len(floors)} floors, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
