# Build-time trace of tintcast's start-up, for the link's symbol order.
#
# A run of tintcast is over in about a millisecond, and on a virtual machine a
# good part of that goes to the page faults that map the executable: each one
# maps up to 16 pages of the file around the address. The code a run executes
# (the C library's start-up, malloc, the argument parser, the catalogue read,
# the show) comes to about 100 KiB, but in the default link order it is spread
# over the whole 600 KiB of code, and touches every 64 KiB window of it.
#
# This script runs inside gdb on an executable linked in the default order. It
# sets a breakpoint at the entry of every function, runs the program over fixed
# command lines, and writes, one per line, the names of the functions entered,
# in the order they were first entered. lld's --symbol-ordering-file then places
# those functions first, so a run touches a few windows instead of all of them.
# After them come the program's own small data objects and the catalogue text,
# which every run reads, so the read-only data a run needs lies together too.
#
# usage: TINTCAST_LINK_ORDER_OUT=FILE TINTCAST_NM=nm gdb -batch -nx -x trace.py EXECUTABLE
#
# The order only moves code and data: a missing or stale entry costs a page
# fault, never a different result. If the program cannot be traced here (no
# ptrace, say), the file lists only the data and the link is otherwise in the
# default order.

import os
import shlex
import subprocess

import gdb

# Every kind of run the program makes, the common ones first so that their
# code lies closest together. Names the catalogue of an own data set lacks are
# refused, which runs the same start-up and catalogue read.
COMMAND_LINES = [
    ["-n", "pikachu"],
    [],
    ["-r", "8"],
    ["--list"],
    ["-n", "pikachu", "-b"],
    ["-n", "pikachu", "-s"],
    ["-n", "charizard", "-f", "mega-x", "-s", "-b"],
    ["-r", "1-8", "--no-title"],
    ["-V"],
    ["-h"],
    ["-n", "no-such-name"],
    ["-n", "pikachu", "-f", "no-such-form"],
    ["--no-such-option"],
]

FUNCTION_TYPES = set("tTwWiI")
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


def trace(function_addresses):
    """Function addresses in the order the command lines first entered them."""
    hits = []
    breakpoints = [EntryBreakpoint(address, hits) for address in sorted(function_addresses)]
    for arguments in COMMAND_LINES:
        for breakpoint in breakpoints:
            breakpoint.enabled = True
        gdb.execute("set args " + " ".join(shlex.quote(a) for a in arguments) + " >/dev/null 2>/dev/null",
                    to_string=True)
        gdb.execute("run", to_string=True)
    order, seen = [], set()
    for address in hits:
        if address not in seen:
            seen.add(address)
            order.append(address)
    return order


def write_order(out_path):
    nm = os.environ.get("TINTCAST_NM") or "nm"
    executable = gdb.current_progspace().filename
    table = symbols(executable, nm)

    names_at = {}
    for address, _, kind, name in table:
        if kind in FUNCTION_TYPES:
            names_at.setdefault(address, []).append(name)
    # The string functions come in variants for each processor, of which the
    # C library picks one at start-up. The one picked here goes where it ran;
    # the rest of its family follow all the traced code, so that on another
    # processor the variant it picks is still near.
    families = sorted({name for _, _, kind, name in table if kind in "iI"}, key=len, reverse=True)

    def family_of(name):
        """The string function `name` is a variant of, or None."""
        return next((family for family in families if name.startswith("__" + family + "_")), None)

    variants = {}
    for address, _, kind, name in table:
        if kind in FUNCTION_TYPES and family_of(name) is not None:
            variants.setdefault(family_of(name), []).append(name)

    try:
        hit_order = trace(names_at.keys())
    except gdb.error as error:
        gdb.write("link order: could not trace %s (%s); only data is ordered\n" % (executable, error))
        hit_order = []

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
    families_run = []
    for address in hit_order:
        for name in names_at[address]:
            add(name)
            family = family_of(name)
            if family is not None and family not in families_run:
                families_run.append(family)
    for family in families_run:
        for variant in variants.get(family, []):
            add(variant)

    with open(out_path, "w") as out:
        out.write("\n".join(lines) + "\n")
    gdb.write("link order: %d functions entered, %d names\n" % (len(hit_order), len(lines)))


def main():
    out_path = os.environ["TINTCAST_LINK_ORDER_OUT"]
    try:
        write_order(out_path)
    except Exception as error:  # the link must go on in the default order
        gdb.write("link order: %s; linking in the default order\n" % error)
        with open(out_path, "w") as out:
            out.write("")


main()
