# Trace of tintcast's start-up, from which scripts/link-order writes the
# committed link order (cmake/link-order/order.txt).
#
# A run of tintcast is over in about a millisecond, and on a virtual machine a
# good part of that goes to the page faults that map the executable: each one
# maps a window of pages of the file around the address. The code a run
# executes (the C library's start-up, malloc, the argument parser, the
# catalogue read, the show) is a small part of the executable's code, but in
# the default link order it is spread over all of it, and touches every window.
#
# This script runs inside gdb on an executable linked in the default order. It
# sets a breakpoint at the entry of every function, runs the program over the
# sample command lines marked for it (scripts/lib/sample-runs.txt), and writes,
# one per line, the names of the functions entered, in the order they were
# first entered. lld's --symbol-ordering-file then places
# those functions first, so a run touches a few windows instead of all of them.
# Before them come the program's own small data objects and the catalogue text,
# which every run reads, so the read-only data a run needs lies together too.
#
# What it writes depends on the program, not on the machine that traced it:
# the runs get a fixed environment and no shell, and where the C library picks
# code by the processor (a string function's variants, the cache-size
# detection of each processor maker) the whole group is listed, in name order,
# where its first member ran, never only the member this processor picked.
#
# usage: TINTCAST_LINK_ORDER_OUT=FILE TINTCAST_SAMPLE_RUNS=sample-runs.txt TINTCAST_NM=nm \
#          gdb -batch -nx -x trace.py EXECUTABLE
#
# Any failure (no ptrace, say) is reported and ends gdb with status 1: an order
# left half-made would be committed as if it were the real one.

import codecs
import os
import re
import shlex
import subprocess
import sys

import gdb


def command_lines(path):
    """The sample command lines marked "trace" (scripts/lib/sample-runs.txt), in the file's order,
    which puts the common runs first so that their code lies closest together."""
    lines = []
    with open(path, "rb") as runs:
        for line in runs:
            fields = line.split()
            if not fields or fields[0].startswith(b"#"):
                continue
            if b"trace" in fields[1].split(b","):
                lines.append([codecs.escape_decode(word)[0].decode("utf-8", "surrogateescape") for word in fields[2:]])
    if not lines:
        raise RuntimeError("%s marks no command line for the trace" % path)
    return lines


# The runs' whole environment. Which functions a run enters depends on it (the
# C library's getenv compares further only names that begin as the one asked
# for does), so it is the same for every trace.
ENVIRONMENT = {"TERM": "dumb"}

FUNCTION_TYPES = set("tTwW")
IFUNC_TYPES = set("iI")
DATA_TYPES = set("rRdDbBvVu")
# Our own data objects: the argument table, the generation table, the sprite
# tree's directories, the reader's tables, the output buffer. Bigger ones (the
# sprite tree's file tables) are read only in part, by the walk, and stay in
# the default order.
OWN_PREFIXES = ("_ZN8tintcast", "_ZZN8tintcast", "_ZNK8tintcast", "_ZZNK8tintcast", "_ZN9rapidjson",
                "_ZZN9rapidjson", "_ZTVN8tintcast", "_ZTIN8tintcast", "_ZTSN8tintcast")
SMALL_DATA = 16 * 1024
# Read-only data of the C library's static start-up (glibc 2.36), which a trace
# of function entries cannot see: the library search path's defaults, the
# tables of the cache-size detection and of the string functions.
LIBC_START_DATA = ["system_dirs_len", "system_dirs", "terminator.1", "empty_path_elem", "intel_02_known",
                   "___m128i_shift_right"]
# The C library's cache-size detection: one routine per processor maker, of
# which start-up runs the one for the processor it finds. Matched without the
# suffix GCC gives a specialised copy (".constprop.0").
CPU_MAKER_ROUTINES = ["handle_amd", "handle_intel", "handle_zhaoxin", "intel_check_word",
                      "get_common_cache_info"]


def symbols(executable, nm):
    """(address, size, type, name) of every defined symbol."""
    out = subprocess.run([nm, "-S", "-n", "--defined-only", executable], capture_output=True, text=True,
                         check=True).stdout
    result = []
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 4:
            result.append((int(fields[0], 16), int(fields[1], 16), fields[2], fields[3]))
        elif len(fields) == 3:
            result.append((int(fields[0], 16), 0, fields[1], fields[2]))
    return result


class EntryBreakpoint(gdb.Breakpoint):
    """Notes the first entry of its function in a run, and lets it go on."""

    def __init__(self, address, hits):
        super().__init__("*0x%x" % address, internal=True)
        self.address = address
        self.hits = hits

    def stop(self):
        self.hits.append(self.address)
        self.enabled = False
        return False


def trace(function_addresses, runs):
    """Function addresses in the order the command lines `runs` first entered them."""
    gdb.execute("set startup-with-shell off")
    gdb.execute("set inferior-tty /dev/null")
    gdb.execute("unset environment")
    for name, value in ENVIRONMENT.items():
        gdb.execute("set environment %s=%s" % (name, value))
    hits = []
    breakpoints = [EntryBreakpoint(address, hits) for address in sorted(function_addresses)]
    for arguments in runs:
        for breakpoint in breakpoints:
            breakpoint.enabled = True
        gdb.execute("set args " + " ".join(shlex.quote(a) for a in arguments), to_string=True)
        gdb.execute("run", to_string=True)
        if not hits:
            raise RuntimeError("the run %s entered no function" % arguments)
    order, seen = [], set()
    for address in hits:
        if address not in seen:
            seen.add(address)
            order.append(address)
    return order


def processor_groups(table):
    """Address -> group id and group id -> sorted names, for the code the C
    library picks by the processor: each string function's variants (the
    functions named __FAMILY_* beside the indirect function FAMILY), and the
    cache-size detection. Families whose variants share code (memcpy and
    memmove) are one group, since either name may be the one that ran."""
    # A family is named by its indirect function, or by its resolver
    # (FAMILY_ifunc) where the link turned the indirect function into a call
    # stub of the same name.
    families = {name for _, _, kind, name in table if kind in IFUNC_TYPES}
    families |= {name[:-len("_ifunc")] for _, _, kind, name in table
                 if kind in FUNCTION_TYPES and name.endswith("_ifunc")}
    resolvers = {address for address, _, kind, name in table
                 if kind in IFUNC_TYPES or name.endswith("_ifunc")}
    families = sorted(families, key=len, reverse=True)

    def group_key(name):
        for family in families:
            if name.startswith("__" + family + "_"):
                return "family " + family
        if re.sub(r"\..*", "", name) in CPU_MAKER_ROUTINES:
            return "processor maker"
        return None

    # Union of the keys met at one address.
    parent = {}

    def find(key):
        while parent.setdefault(key, key) != key:
            key = parent[key]
        return key

    keys_at = {}
    for address, _, kind, name in table:
        if kind in FUNCTION_TYPES and address not in resolvers:
            key = group_key(name)
            if key is not None:
                keys_at.setdefault(address, []).append(key)
    for keys in keys_at.values():
        for key in keys[1:]:
            parent[find(key)] = find(keys[0])

    group_of = {address: find(keys[0]) for address, keys in keys_at.items()}
    members = {}
    for address, _, kind, name in table:
        if kind in FUNCTION_TYPES and address in group_of:
            members.setdefault(group_of[address], set()).add(name)
    return group_of, {group: sorted(names) for group, names in members.items()}


def write_order(out_path):
    nm = os.environ.get("TINTCAST_NM") or "nm"
    executable = gdb.current_progspace().filename
    table = symbols(executable, nm)

    names_at = {}
    for address, _, kind, name in table:
        if kind in FUNCTION_TYPES or kind in IFUNC_TYPES:
            names_at.setdefault(address, []).append(name)
    group_of, group_members = processor_groups(table)

    hit_order = trace(names_at.keys(), command_lines(os.environ["TINTCAST_SAMPLE_RUNS"]))

    lines, listed = [], set()

    def add(name):
        if name not in listed:
            listed.add(name)
            lines.append(name)

    for address, size, kind, name in table:
        if kind in DATA_TYPES and name.startswith(OWN_PREFIXES) and size <= SMALL_DATA:
            add(name)
    add("tintcast_catalogue_text")
    for name in LIBC_START_DATA:
        add(name)
    groups_listed = set()
    for address in hit_order:
        group = group_of.get(address)
        if group is None:
            for name in sorted(names_at[address]):
                add(name)
        elif group not in groups_listed:
            groups_listed.add(group)
            for name in group_members[group]:
                add(name)

    with open(out_path, "w") as out:
        out.write("\n".join(lines) + "\n")
    gdb.write("link order: %d functions entered, %d names\n" % (len(hit_order), len(lines)))


def main():
    try:
        write_order(os.environ["TINTCAST_LINK_ORDER_OUT"])
    except Exception as error:
        gdb.write("link order: could not trace: %s\n" % error, gdb.STDERR)
        gdb.execute("quit 1")


main()
