#!/bin/sh
# ovik96-sim as a shell runs it, where the in-process tests cannot reach: its
# standard output on a full disk, closed, and on a pipe whose reader has gone
# (each ends the run with a message on the standard error and exit code 74,
# not a silent exit 0 or death by SIGPIPE), and port input files that never
# end (each ends in a message and exit code 64, not in a run out of memory).
# Usage: output_errors.sh PATH-TO-ovik96-sim
set -u
sim=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

# Stores to the port 1F40h for ever: every step prints an out line.
cat > "$tmp/loop.asm" <<'EOF'
RSEG
ORG 00h
r0:	DSW 1
ORG 20h
ax:	DSW 1
al	EQU ax
CSEG 2080h
loop:	stb al, 1F40h[r0]
	sjmp loop
END
EOF

# check WHAT EXPECTED-EXIT EXPECTED-STDERR: compares the exit code in
# $tmp/rc and the standard error in $tmp/err.
check() {
  rc=$(cat "$tmp/rc")
  err=$(cat "$tmp/err")
  if [ "$rc" != "$2" ] || [ "$err" != "$3" ]; then
    echo "FAIL $1: exit $rc (want $2), stderr:" >&2
    echo "  got:  $err" >&2
    echo "  want: $3" >&2
    failed=1
  else
    echo "ok   $1"
  fi
}

if [ -w /dev/full ]; then
  "$sim" --port 1F40h "$tmp/loop.asm" >/dev/full 2>"$tmp/err"; echo $? > "$tmp/rc"
  check "standard output on a full disk" 74 "ovik96-sim: cannot write the standard output: No space left on device"
  "$sim" --help >/dev/full 2>"$tmp/err"; echo $? > "$tmp/rc"
  check "usage text to a full disk" 74 "ovik96-sim: cannot write the standard output: No space left on device"
else
  echo "skip /dev/full: not on this system"
fi

"$sim" --port 1F40h "$tmp/loop.asm" >&- 2>"$tmp/err"; echo $? > "$tmp/rc"
check "standard output closed" 74 "ovik96-sim: cannot write the standard output: Bad file descriptor"

# The reader takes one line and goes; the run writes on into the pipe.
{ "$sim" --port 1F40h "$tmp/loop.asm" 2>"$tmp/err"; echo $? > "$tmp/rc"; } | head -n 1 > /dev/null
check "pipe whose reader has gone" 74 "ovik96-sim: cannot write the standard output: Broken pipe"

# Port input files without an end, through a pipe: endless values stop at
# the most values a run takes, endless blanks at the most bytes read.
yes 7 | { "$sim" --port 1F40h --in-file /dev/stdin "$tmp/loop.asm" >/dev/null 2>"$tmp/err"; echo $? > "$tmp/rc"; }
check "endless values" 64 \
  "ovik96-sim: --in-file '/dev/stdin' line 16777217: more than 16777216 port input values; a run takes at most that many"
yes ' ' | { "$sim" --port 1F40h --in-file /dev/stdin "$tmp/loop.asm" >/dev/null 2>"$tmp/err"; echo $? > "$tmp/rc"; }
check "endless blanks" 64 "ovik96-sim: --in-file '/dev/stdin' is longer than 268435456 bytes, the most that is read"

exit $failed
