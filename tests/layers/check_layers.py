#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the link graph of the project's libraries, as `cmake --graphviz`
writes it: no cycle, and every link points down the layers

    text -> platform -> forms -> resources -> units -> (entries, tests)

(a library links only libraries of its own layer or of layers below it).
Prints each layered library with what it links; exits 1 on a fault."""

import fnmatch
import re
import sys

# Lowest first. A target matching none of these is above them all: an
# entry, a test, a benchmark, a test harness.
LAYERS = [
    ("text", ["quirvenc_text"]),
    ("platform", ["quirvenc_platform", "quirvenc_settings_posix", "quirvenc_desktop_*"]),
    ("forms", ["quirvenc_forms", "quirvenc_forms_*"]),
    ("resources", ["quirvenc_resources"]),
    ("units", ["quirvenc_units"]),
]
TOP = len(LAYERS)
OURS = "quirvenc"  # the project's targets; the rest are system libraries

NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]*)"')
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')


def read_graph(path):
    names, links = {}, {}
    with open(path, encoding="utf-8") as dot:
        for line in dot:
            if match := NODE.match(line):
                names[match[1]] = match[2]
            elif match := EDGE.match(line):
                links.setdefault(match[1], set()).add(match[2])
    graph = {name: set() for name in names.values()}
    for source, targets in links.items():
        # A test program's discovery step shows as a link to itself: no ring.
        graph[names[source]].update(names[t] for t in targets if t != source)
    return graph


def layer_of(target):
    for rank, (_, patterns) in enumerate(LAYERS):
        if any(fnmatch.fnmatchcase(target, pattern) for pattern in patterns):
            return rank
    return TOP


def layer_name(target):
    rank = layer_of(target)
    return LAYERS[rank][0] if rank < TOP else "entries and tests"


def find_cycle(graph):
    """A list of targets that link each other in a ring, or None."""
    state = {}  # absent: unseen, 1: on the current path, 2: done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for next_node in sorted(graph.get(node, ())):
            if state.get(next_node) == 1:
                return path[path.index(next_node):] + [next_node]
            if next_node not in state and (cycle := visit(next_node)):
                return cycle
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state and (cycle := visit(node)):
            return cycle
    return None


def check(path):
    graph = read_graph(path)
    faults = []
    print(f"{path}:")
    for rank, (layer, _) in reversed(list(enumerate(LAYERS))):
        for target in sorted(t for t in graph if layer_of(t) == rank):
            ours = sorted(t for t in graph[target] if t.startswith(OURS))
            print(f"  {layer:<9} {target} -> {', '.join(ours) or '(nothing of ours)'}")
            faults += [f"{target} ({layer}) links {other} ({layer_name(other)}),"
                       " which is above it"
                       for other in ours if layer_of(other) > rank]
    if cycle := find_cycle(graph):
        faults.append("cycle: " + " -> ".join(cycle))
    for fault in faults:
        print(f"  FAULT: {fault}")
    if not faults:
        print(f"  no cycle among {len(graph)} targets; every link points down the layers")
    return not faults


def main(paths):
    if not paths:
        print("usage: check_layers.py DOT_FILE...", file=sys.stderr)
        return 2
    return 0 if all([check(path) for path in paths]) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
