#!/usr/bin/env python3
"""Counts the atomic instructions a callgrind run executed: every
lock-prefixed instruction, and xchg with memory (atomic without the
prefix). The run must be made with --dump-instr=yes, so that each
instruction's execution count is in the file; the instructions are told
apart in each object's disassembly (objdump).

Atomic reference counting (std::shared_ptr, QString and other shared
data, once a program has started threads) costs far more than its one
instruction: about twenty cycles, and it orders the memory accesses
around it. callgrind counts each as one instruction.

usage: atomic-instructions.py CALLGRIND_FILE [USER_EVENTS] [--top N]
Prints the total, the count per object and, with --top, the N functions
that execute most (out-of-line reference counting charged to its callers
by their share of its calls)."""
import collections
import re
import subprocess
import sys

path = sys.argv[1]
events = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2].isdigit() else 0
top = int(sys.argv[sys.argv.index("--top") + 1]) if "--top" in sys.argv else 0

obnames, fnnames = {}, {}
counts = collections.defaultdict(lambda: collections.defaultdict(int))  # object -> address -> count
function_at = {}  # (object, address) -> function
edges = collections.Counter()  # (caller, callee) -> calls
cost_line = re.compile(r"^(0x[0-9a-fA-F]+|[+-]\d+|\*)\s+\S+\s+(\d+)")


def named(table, text):
    m = re.match(r"\((\d+)\)(?:\s+(.*))?", text)
    if not m:
        return text
    if m.group(2):
        table[m.group(1)] = m.group(2)
    return table.get(m.group(1), text)


ob = fn = callee = None
last = 0
after_call = False
with open(path) as f:
    for line in f:
        if line.startswith("ob="):
            ob = named(obnames, line[3:].strip())
        elif line.startswith("fn="):
            fn = named(fnnames, line[3:].strip())
        elif line.startswith("cfn="):
            callee = named(fnnames, line[4:].strip())
        elif line.startswith("cob="):
            named(obnames, line[4:].strip())
        elif line.startswith("calls="):
            edges[(fn, callee)] += int(line.split()[0][6:])
            after_call = True
        else:
            m = cost_line.match(line)
            if not m:
                continue
            a = m.group(1)
            address = int(a, 16) if a.startswith("0x") else last if a == "*" else last + int(a)
            last = address
            if after_call:
                # The line after a call carries the call's inclusive cost.
                after_call = False
                continue
            counts[ob][address] += int(m.group(2))
            function_at[(ob, address)] = fn

atomic = re.compile(r"^\s*([0-9a-f]+):\s+(lock\b|xchg\s+%\w+,\s*-?(0x[0-9a-f]+)?\(|xchg\s+-?(0x[0-9a-f]+)?\()")
total, per_object, per_function = 0, {}, collections.Counter()
for o, addresses in counts.items():
    if not o or o.startswith("("):
        continue
    listing = subprocess.run(["objdump", "-d", "--no-show-raw-insn", o], capture_output=True, text=True).stdout
    at = {int(m.group(1), 16) for m in map(atomic.match, listing.splitlines()) if m}
    n = 0
    for address, c in addresses.items():
        if address in at:
            n += c
            per_function[function_at[(o, address)]] += c
    per_object[o] = n
    total += n


def shown(n):
    return f"{n} ({n / events:.0f} per user event)" if events else str(n)


print("atomic instructions:", shown(total))
for o, n in sorted(per_object.items(), key=lambda x: -x[1])[:6]:
    if n:
        print("  ", o.split("/")[-1], shown(n))
if top:
    helper = re.compile(r"_M_release|_M_add_ref|__shared_count|~shared_ptr|QArrayDataPointer|QString::operator="
                        r"|~QString|getAndRef|QWeakPointer|~QList|QList<.*>::operator=|_Sp_counted")
    calls_to = collections.Counter()
    for (_, b), c in edges.items():
        calls_to[b] += c
    charged = collections.Counter()
    for f_, n in per_function.items():
        if f_ and helper.search(f_) and calls_to[f_]:
            for (a, b), c in edges.items():
                if b == f_ and not helper.search(a or ""):
                    charged[a] += n * c / calls_to[f_]
        else:
            charged[f_] += n
    for f_, n in charged.most_common(top):
        print(f"{n / events if events else n:>10.1f} {(f_ or '?')[:150]}")
