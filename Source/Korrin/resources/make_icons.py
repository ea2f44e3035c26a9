#!/usr/bin/env python3
"""Writes Korrin's own icons as SVG and renders each to PNG with ImageMagick.

Run from this folder after changing an icon; the PNGs are what the program
loads (from the Qt resource korrin.qrc), the SVGs are their source.
"""
import pathlib
import subprocess

HEAD = '<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}" viewBox="0 0 16 16">'
INK = '#1f3a6e'
RED = '#b3261e'

ICONS = {
    # --- explorer nodes -----------------------------------------------------
    'node-application': f'<rect x="1.5" y="2.5" width="13" height="11" rx="1" fill="#dfe9f7" stroke="{INK}"/>'
                        f'<rect x="1.5" y="2.5" width="13" height="3" fill="{INK}"/>'
                        f'<rect x="3.5" y="7.5" width="4" height="4" fill="#fff" stroke="{INK}"/>',
    'node-specification': f'<path d="M3.5 1.5h7l3 3v10h-10z" fill="#fffbe6" stroke="{INK}"/>'
                          f'<path d="M5 6.5h6M5 9h6M5 11.5h4" stroke="{INK}"/>',
    'node-class': f'<rect x="2.5" y="2.5" width="11" height="11" fill="#e8f3e0" stroke="#2e6b1f"/>'
                  f'<path d="M2.5 6h11M2.5 9.5h11" stroke="#2e6b1f"/>',
    'node-gui-object': f'<rect x="1.5" y="3.5" width="13" height="9" rx="2" fill="#e0ecff" stroke="{INK}"/>'
                       f'<circle cx="5" cy="8" r="2" fill="{INK}"/><path d="M8.5 8h4" stroke="{INK}" stroke-width="1.5"/>',
    'node-internal-object': f'<rect x="2.5" y="2.5" width="11" height="11" rx="5.5" fill="#f3e6ff" stroke="#5b2a86"/>'
                            f'<circle cx="8" cy="8" r="2" fill="#5b2a86"/>',
    'node-type': f'<path d="M8 1.5l6 3v7l-6 3-6-3v-7z" fill="#fff0e0" stroke="#8a4b00"/>'
                 f'<path d="M5 6h6M8 6v6" stroke="#8a4b00" stroke-width="1.3"/>',
    'node-function-libraries': f'<rect x="1.5" y="2.5" width="4" height="11" fill="#e6f4f4" stroke="#13615f"/>'
                               f'<rect x="6" y="2.5" width="4" height="11" fill="#e6f4f4" stroke="#13615f"/>'
                               f'<path d="M11 3l3.5 10" stroke="#13615f" stroke-width="1.5"/>',
    'node-function': f'<path d="M10.5 2.5c-2 0-2.5 1-3 3l-1.5 7c-.4 1.5-1 2-2.5 2" fill="none" stroke="#13615f" stroke-width="1.4"/>'
                     f'<path d="M5 7h5.5" stroke="#13615f" stroke-width="1.4"/>',
    'node-use-case': f'<ellipse cx="8" cy="8" rx="6.5" ry="4.5" fill="#fff6d6" stroke="#7a5c00"/>',
    'node-lsc': f'<rect x="1.5" y="1.5" width="13" height="13" fill="#fff" stroke="{INK}"/>'
                f'<path d="M5 3.5v10M11 3.5v10" stroke="{INK}"/><path d="M5 8h6l-2-1.5M11 8l-2 1.5" fill="none" stroke="{RED}"/>',
    'node-hlsc': f'<rect x="1.5" y="1.5" width="13" height="13" fill="#fff" stroke="{INK}"/>'
                 f'<rect x="4" y="4" width="3.5" height="3.5" fill="{INK}"/><rect x="8.5" y="8.5" width="3.5" height="3.5" fill="{INK}"/>'
                 f'<path d="M7.5 6h2.5v2.5" fill="none" stroke="{INK}"/>',
    'node-jump-start': f'<path d="M3 13.5l4-11 2 5 4-4" fill="none" stroke="#2e6b1f" stroke-width="1.6"/>'
                       f'<path d="M10.5 3.5h3v3" fill="none" stroke="#2e6b1f" stroke-width="1.6"/>',
    'node-assumption': f'<path d="M8 1.5l6.5 12h-13z" fill="#fff3d0" stroke="#8a4b00"/>'
                       f'<path d="M8 6v4" stroke="#8a4b00" stroke-width="1.6"/><circle cx="8" cy="11.8" r=".9" fill="#8a4b00"/>',
    'node-scenario-recording': f'<rect x="1.5" y="3.5" width="13" height="9" rx="1" fill="#f5f5f5" stroke="#444"/>'
                               f'<circle cx="5" cy="8" r="2.2" fill="{RED}"/><path d="M9 6.5h4M9 9.5h4" stroke="#444"/>',
    'node-connection-rule': f'<circle cx="3.5" cy="8" r="2" fill="#fff" stroke="{INK}"/><circle cx="12.5" cy="8" r="2" fill="#fff" stroke="{INK}"/>'
                            f'<path d="M5.5 8h5" stroke="{INK}" stroke-width="1.5"/>',
    'node-internal-operation': f'<circle cx="8" cy="8" r="5.5" fill="#f3e6ff" stroke="#5b2a86"/>'
                               f'<path d="M6 5l4 3-4 3z" fill="#5b2a86"/>',
    # --- toolbar ----------------------------------------------------------------
    'tool-record': f'<circle cx="8" cy="8" r="5.5" fill="{RED}"/>',
    'tool-cold': '<path d="M8 1.5v13M2.4 4.8l11.2 6.4M2.4 11.2l11.2-6.4" stroke="#1b5fbf" stroke-width="1.6"/>',
    'tool-hot': f'<path d="M8 1.5c3 3.5 5 6 5 8.5a5 5 0 0 1-10 0c0-2 1-3.5 2-4.5.3 1.5 1 2.5 2 2.5-.5-2.5 0-4.5 1-6.5z" fill="#f07a1a" stroke="{RED}"/>',
    'tool-symbolic': f'<text x="8" y="12.5" font-family="serif" font-style="italic" font-weight="bold" font-size="13" text-anchor="middle" fill="#2e6b1f">x</text>',
    'tool-prechart': f'<path d="M1.5 8l3-5h7l3 5-3 5h-7z" fill="#fff" stroke="{INK}" stroke-width="1.2" stroke-dasharray="2 1"/>',
    'tool-main-chart': f'<rect x="2" y="3" width="12" height="10" fill="#fff" stroke="{INK}" stroke-width="1.2"/>',
    'tool-forbidden': f'<circle cx="8" cy="8" r="5.5" fill="none" stroke="{RED}" stroke-width="1.8"/><path d="M4 12l8-8" stroke="{RED}" stroke-width="1.8"/>',
    'tool-assertion': f'<path d="M1.5 8l3-5h7l3 5-3 5h-7z" fill="#fde7e7" stroke="{RED}" stroke-width="1.2"/>',
    'tool-if-then': f'<path d="M1.5 8l3-5h7l3 5-3 5h-7z" fill="#fff" stroke="{INK}" stroke-width="1.2"/>'
                    f'<text x="8" y="11.5" font-family="sans-serif" font-weight="bold" font-size="9" text-anchor="middle" fill="{INK}">?</text>',
    'tool-subchart': f'<rect x="2" y="3" width="12" height="10" fill="#fff" stroke="{INK}" stroke-width="1.2"/><rect x="5" y="6" width="6" height="4" fill="{INK}"/>',
    'tool-loop': f'<rect x="2" y="3" width="12" height="10" fill="#fff" stroke="{INK}" stroke-width="1.2"/>'
                 f'<path d="M10.5 6.5a3 2.5 0 1 0 0 3" fill="none" stroke="{INK}"/><path d="M10.5 4.8v2h-2" fill="none" stroke="{INK}"/>',
    'tool-assignment': f'<rect x="1.5" y="4.5" width="13" height="7" fill="#eef6ff" stroke="{INK}"/>'
                       f'<path d="M4 7h2M4 9h2M8 7.2h4M8 8.8h4" stroke="{INK}" stroke-width="1.1"/>',
    'tool-note': '<path d="M2.5 1.5h8l3 3v10h-11z" fill="#fff7b0" stroke="#7a5c00"/><path d="M4.5 7h7M4.5 9.5h7M4.5 12h5" stroke="#7a5c00"/>',
    'tool-cursor': f'<path d="M1.5 8h13" stroke="#1b5fbf" stroke-width="2"/><path d="M8 4v8" stroke="#1b5fbf"/>',
    'tool-locations': f'<path d="M8 2v12" stroke="#444"/><circle cx="8" cy="5" r="2.2" fill="#1b5fbf"/><circle cx="8" cy="11" r="2.2" fill="{RED}"/>',
    'tool-charts': f'<rect x="1.5" y="2.5" width="13" height="11" fill="#fff" stroke="#444"/><path d="M5 4v8M11 4v8" stroke="#444"/>'
                   f'<path d="M5 8h6" stroke="{RED}"/>',
}

PROGRAM = (f'<rect x="1" y="1" width="14" height="14" rx="2.5" fill="#fffbe6" stroke="{INK}"/>'
           f'<path d="M5 3.5v10M11 3.5v10" stroke="{INK}" stroke-width="1.2"/>'
           f'<path d="M5 7h6M11 7l-2-1.4M11 7l-2 1.4" fill="none" stroke="{RED}" stroke-width="1.2"/>'
           f'<path d="M11 10.5h-6M5 10.5l2-1.4M5 10.5l2 1.4" fill="none" stroke="#1b5fbf" stroke-width="1.2"/>')

def write(name, body, size):
    svg = pathlib.Path('icons') / f'{name}.svg'
    svg.write_text(HEAD.format(s=16) + body + '</svg>\n')
    png = pathlib.Path('icons') / (f'{name}.png' if size == 16 else f'{name}-{size}.png')
    subprocess.run(['convert', '-background', 'none', '-density', str(72 * size // 16), str(svg),
                    '-resize', f'{size}x{size}', '-define', 'png:exclude-chunks=date,time', f'PNG32:{png}'],
                   check=True)
    return png

files = []
for name, body in ICONS.items():
    files.append(write(name, body, 16))
for size in (16, 32, 64):
    files.append(write('korrin', PROGRAM, size))

qrc = ['<RCC>', '  <qresource prefix="/icons">']
qrc += [f'    <file alias="{p.name}">{p.as_posix()}</file>' for p in sorted(set(files))]
qrc += ['  </qresource>', '</RCC>', '']
pathlib.Path('korrin.qrc').write_text('\n'.join(qrc))
