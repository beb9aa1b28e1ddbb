#!/usr/bin/env python3
"""How tightly the game's code hangs on the application.

    bench/coupling.py [source folder]      (default: src beside this script)

Prints the calls of App() in each subsystem folder, and the largest include cycle: the
biggest set of units (a header with its .cpp) that all reach each other through their
#include lines (a strongly connected component of the include graph), with the folders it
spans.
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
APP_CALL = re.compile(r'\bApp\(\)')


def read_sources(root):
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    files[os.path.relpath(path, root)] = f.read()
    return files


def unit(path):
    return os.path.splitext(path)[0]


def include_graph(files):
    # A .cpp and its header are one unit: what the .cpp includes, the unit depends on.
    graph = collections.defaultdict(set)
    for path, text in files.items():
        graph[unit(path)].update(unit(target) for target in INCLUDE.findall(text) if target in files)
        graph[unit(path)].discard(unit(path))
    return {node: sorted(targets) for node, targets in graph.items()}


def strongly_connected(graph):
    # Tarjan's algorithm, written iteratively so deep include chains need no deep recursion.
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(graph[start]))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for target in edges:
                if target not in index:
                    index[target] = low[target] = counter
                    counter += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(graph[target])))
                    advanced = True
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                components.append(component)
    return components


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    files = read_sources(root)

    calls = collections.Counter()
    callers = collections.defaultdict(set)
    for path, text in files.items():
        count = len(APP_CALL.findall(text))
        if count:
            folder = path.split(os.sep)[0] if os.sep in path else "."
            calls[folder] += count
            callers[folder].add(path)
    print("App() calls by folder")
    print("| folder | calls | files |")
    print("|---|---|---|")
    for folder in sorted(calls, key=lambda f: (-calls[f], f)):
        print(f"| {folder} | {calls[folder]} | {len(callers[folder])} |")
    print(f"| all | {sum(calls.values())} | {sum(len(c) for c in callers.values())} |")

    largest = max(strongly_connected(include_graph(files)), key=len)
    folders = sorted({path.split(os.sep)[0] for path in largest})
    print()
    print(f"Largest include cycle: {len(largest)} units over {len(folders)} folders ({', '.join(folders)})")


if __name__ == "__main__":
    main()
