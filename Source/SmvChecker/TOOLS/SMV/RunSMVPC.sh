#!/bin/sh
# First phase of a check with "CMU - PC" (as TOOLS/SMV/RunSMVPC.sh) or
# "NuSMV - PC" (as TOOLS/NuSMV/RunNuSMVPC.sh): runs Korrin's bundled checker
# on the model the program copied (SmvFile.smv with its SPEC or INVARSPEC,
# variable order GoodOrder.ord), which reads either ending, and leaves the
# answer as Run.txt, all in the exchange folder the program names as the
# script's first argument (its per-user folder; without an argument, the
# script's own folder). The second argument is the request's number: the
# answer begins with "-- request <number>", so the program never takes it
# for a later check's. The answer is written under another name and
# renamed, so the program never takes half of it; a failure of the checker
# leaves its error text, without a verdict, in its place. A checker that is
# missing or cannot be run leaves no answer: the script says why on its
# error output and ends with 127 or 126, which the program reports.
# The checker lies beside the program, two folders above this script, which
# may lie in a folder the user cannot write: only the exchange folder is.
# Each bundled script finds the checker by itself (else on the PATH), with
# no file beside it, so that a copy in a checker folder runs where it lies.
here=$(cd "$(dirname "$0")" && pwd) || exit 1
cd "${1:-$here}" || exit 1
program=$(cd "$here/../.." && pwd) || exit 1
checker="$program/korrin-smv"
if [ ! -x "$checker" ]; then
  if [ -e "$checker" ]; then
    echo "$checker is not executable: the model checker cannot be run." >&2
    exit 126
  fi
  checker=$(command -v korrin-smv) || {
    echo "korrin-smv: not found beside the program ($program) nor on the PATH." >&2
    exit 127
  }
fi
rm -f Run.txt.part
{
  [ -n "$2" ] && echo "-- request $2"
  "$checker" --order GoodOrder.ord SmvFile.smv
} >Run.txt.part 2>&1
mv -f Run.txt.part Run.txt
