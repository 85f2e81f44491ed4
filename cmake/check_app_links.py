#!/usr/bin/env python3
"""Fails when an app folder's CMakeLists.txt does not name exactly the libraries its
files include: every tavrik library and Qt module a file of the folder includes, and
no other."""
import os
import re
import sys

root = sys.argv[1]
QT_MODULES = {'QPrinter': 'PrintSupport', 'QPrintDialog': 'PrintSupport', 'QPrinterInfo': 'PrintSupport',
              'QPageSetupDialog': 'PrintSupport', 'QLocalServer': 'Network', 'QLocalSocket': 'Network'}
APP_TARGETS = {'canvas': 'tavrik_canvas', 'l10n': 'tavrik_l10n', 'settings': 'tavrik_settings',
               'shell': 'tavrik_shell'}


def library_of(include):
    p = include.split('/')
    if p[0] == 'engine' and len(p) > 2:
        if p[1] == 'util' and len(p) > 3 and p[2] == 'trackbar':
            return 'tavrik_util_trackbar'
        return 'tavrik_' + p[1]
    if p[0] == 'platform':
        return 'tavrik_platform_qt' if p[1] == 'qt' else 'tavrik_platform'
    if p[0] == 'app' and len(p) > 2:
        if p[1] == 'l10n' and p[2] == 'translate':
            return 'tavrik_translate'
        return APP_TARGETS.get(p[1], 'tavrik_app_' + p[1])
    return None


failures = []
folders = [os.path.join('app', d) for d in sorted(os.listdir(os.path.join(root, 'app')))
           if os.path.isdir(os.path.join(root, 'app', d))] + ['app/l10n/translate']
for folder in folders:
    path = os.path.join(root, folder)
    own = library_of(folder + '/x/y')
    used = set()
    for name in sorted(os.listdir(path)):
        if not name.endswith(('.cpp', '.h')):
            continue
        with open(os.path.join(path, name), encoding='utf-8') as f:
            for line in f:
                m = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
                if m:
                    lib = library_of(m.group(1))
                    if lib and lib != own:
                        used.add(lib)
                m = re.match(r'\s*#\s*include\s*<(Q\w+)', line)
                if m:
                    used.add('Qt6::' + QT_MODULES.get(m.group(1), 'Widgets'))
    with open(os.path.join(path, 'CMakeLists.txt'), encoding='utf-8') as f:
        text = re.sub(r'#.*', '', f.read())
    # The build's own helpers (a shared precompiled header set, unity batches) are no
    # libraries the files include.
    text = re.sub(r'\btavrik_(shared_pch|unity)\s*\([^)]*\)', '', text)
    named = set(re.findall(r'\b(tavrik_\w+|Qt6::\w+)\b', text)) - {own, 'tavrik_library'}
    for lib in sorted(used - named):
        failures.append(f'{folder}: its files include {lib}, which its CMakeLists.txt does not name')
    for lib in sorted(named - used):
        failures.append(f'{folder}: its CMakeLists.txt names {lib}, which none of its files include')
print('\n'.join(failures) or 'each app folder links what its files include')
sys.exit(1 if failures else 0)
