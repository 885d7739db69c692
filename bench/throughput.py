#!/usr/bin/env python3
"""Compile throughput against the I/O floor, in one run.

Generates programs of 10k, 100k and 1M statements (globals of every type,
procedures and functions, and one long main body of assignments, array
elements, ifs, whiles and calls), then for each size and each option set
(none, -O) runs the compiler and the I/O floor program alternately. The
floor reads the same source and writes a file of the output's size in the
compiler's block sizes. Printed per row: source MB/s, the ratio of the
compiler's time to the floor's, and the compiler's peak RSS. Times are the
processes' user + system CPU time, the best of the repeats.

The SHA-256 of the 1M-statement outputs is checked against bench/throughput.sha256
(written with --record): the generated programs are fixed, so a change of the
hash is a change of the compiler's output.
"""
import argparse
import hashlib
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
HASH_FILE = os.path.join(HERE, "throughput.sha256")
TYPES = ["boolean", "byte", "char", "sint", "word", "integer", "real"]


def generate(statements, out):
    """Writes the program with `statements` statements in its main body to
    the file `out`, line by line (the text of the largest is 40 MB)."""
    out.write("program throughput(port);\n")
    out.write("const limit = 1000; const step = 7;\n")
    for t in TYPES:
        out.write(f"var {t}a, {t}b: {t}; var {t}s: array [0..15] of {t};\n")
    out.write(
        "procedure put(port, value: word); begin outpw(port, value) end;\n"
        "procedure bump(var_: byte); begin bytea := bytea + var_ end;\n"
        "function twice(n: word): word; begin twice := n + n end;\n"
        "function scaled(n: integer; k: byte): integer; begin scaled := n * k - step end;\n"
        "begin\n"
    )
    # A fixed cycle of statement shapes with varying constants and indices;
    # a small linear congruential sequence keeps the text the same on every
    # run and every Python version.
    seed = 12345

    def rnd(n):
        nonlocal seed
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        return (seed >> 8) % n

    shapes = [
        lambda: f"  worda := worda + wordb * {rnd(100)} - limit;\n",
        lambda: f"  words[{rnd(16)}] := words[worda and 15] + {rnd(1000)};\n",
        lambda: f"  integera := scaled(integerb, bytea) + {rnd(50)};\n",
        lambda: f"  if worda < {rnd(5000)} then wordb := wordb + 1 else wordb := wordb - step;\n",
        lambda: f"  while bytea < {rnd(200)} do bytea := bytea + {1 + rnd(9)};\n",
        lambda: f"  put({rnd(9000)}, twice(worda));\n",
        lambda: f"  reala := reala + realb * {rnd(300)} - reals[{rnd(16)}];\n",
        lambda: f"  booleana := (worda > wordb) and not booleanb or (bytea = {rnd(256)});\n",
        lambda: f"  sinta := sintb - {rnd(100)}; chara := chr(ord(charb) + {rnd(20)});\n",
        lambda: f"  bytes[bytea and 15] := bytes[{rnd(16)}] + byteb shl 1;\n",
        lambda: f"  bump(bytes[{rnd(16)}]);\n",
        lambda: f"  if booleana then begin integera := -integera; integers[{rnd(16)}] := integera end;\n",
    ]
    count = 0
    i = 0
    while count < statements:
        line = shapes[i % len(shapes)]()
        i += 1
        # Every shape but the two-statement ones is one statement; the if
        # with a compound body counts its three.
        count += 2 if line.startswith("  sinta") else 3 if "begin integera" in line else 1
        out.write(line)
    out.write("  worda := 0\nend.\n")


def run(runner, argv, cwd):
    """Runs argv in cwd through the measuring runner; returns (CPU seconds,
    wall seconds, peak RSS in KiB)."""
    proc = subprocess.run([runner, *argv], cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    lines = proc.stderr.decode(errors="replace").splitlines()
    figures = lines[-1].split() if lines else []
    # The compiler reports errors on standard error; the generated programs
    # must compile cleanly, or the figures would be of a stopped compilation.
    if proc.returncode != 0 or len(lines) != 1 or len(figures) != 6 or figures[0] != "cpu":
        sys.exit(f"{' '.join(argv)} failed ({proc.returncode}): {' '.join(lines)[:2000]}")
    return float(figures[1]), float(figures[3]), int(figures[5])


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def read_hashes():
    hashes = {}
    if os.path.exists(HASH_FILE):
        with open(HASH_FILE) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    hashes[parts[1]] = parts[0]
    return hashes


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--compiler", required=True, help="the ovik96 executable")
    ap.add_argument("--floor", required=True, help="the ovik96-io-floor executable")
    ap.add_argument("--runner", required=True, help="the ovik96-bench-run executable")
    ap.add_argument("--sizes", default="10000,100000,1000000", help="statement counts, comma-separated")
    ap.add_argument("--repeat", type=int, default=5, help="runs of each program, alternating (default 5)")
    ap.add_argument("--record", action="store_true", help="write the 1M output hashes to " + HASH_FILE)
    ap.add_argument("--workdir", help="folder for the generated files (default: a temporary one)")
    args = ap.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]
    compiler = os.path.abspath(args.compiler)
    floor = os.path.abspath(args.floor)
    runner = os.path.abspath(args.runner)

    work = os.path.abspath(args.workdir or tempfile.mkdtemp(prefix="ovik96-throughput-"))
    os.makedirs(work, exist_ok=True)
    recorded = read_hashes()
    new_hashes = {}
    failed = False
    print(f"{'statements':>10} {'options':>7} {'source MB':>9} {'MB/s':>7} {'ratio':>6} "
          f"{'wall ratio':>10} {'peak RSS':>9}")
    for n in sizes:
        source = os.path.join(work, f"gen{n}.pas")
        with open(source, "w", newline="\n") as f:
            generate(n, f)
        mb = os.path.getsize(source) / 1e6
        for opts in ([], ["-O"]):
            output = os.path.join(work, f"gen{n}{''.join(opts)}.asm")
            floor_out = os.path.join(work, "floor.out")
            best_c = best_f = best_cw = best_fw = float("inf")
            rss = 0
            for _ in range(args.repeat):
                # File names relative to the work folder: the compiler takes
                # an argument that begins with '/' for an option.
                cpu, wall, kib = run(runner, [compiler, *opts, os.path.basename(source), os.path.basename(output)], work)
                best_c, best_cw, rss = min(best_c, cpu), min(best_cw, wall), max(rss, kib)
                size = os.path.getsize(output)
                cpu, wall, _ = run(runner, [floor, source, floor_out, str(size)], work)
                best_f, best_fw = min(best_f, cpu), min(best_fw, wall)
            label = "-O" if opts else "none"
            print(f"{n:>10} {label:>7} {mb:>9.1f} {mb / best_c:>7.1f} {best_c / best_f:>6.2f} "
                  f"{best_cw / best_fw:>10.2f} {rss / 1024:>7.2f} MiB", flush=True)
            if n == 1000000:
                key = f"gen{n}{''.join(opts)}.asm"
                digest = sha256(output)
                new_hashes[key] = digest
                if not args.record and key in recorded and recorded[key] != digest:
                    print(f"  output hash of {key} changed: {digest}, recorded {recorded[key]}")
                    failed = True
                elif not args.record and key in recorded:
                    print(f"  output hash of {key} matches the recorded one")
            os.remove(output)
        os.remove(source)
    if os.path.exists(os.path.join(work, "floor.out")):
        os.remove(os.path.join(work, "floor.out"))
    if not args.workdir:
        os.rmdir(work)
    if args.record:
        with open(HASH_FILE, "w") as f:
            for key in sorted(new_hashes):
                f.write(f"{new_hashes[key]} {key}\n")
        print(f"recorded {len(new_hashes)} hashes in {HASH_FILE}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
