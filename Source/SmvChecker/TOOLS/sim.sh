#!/bin/sh
# Second phase of a check with "CMU - PC" or "NuSMV - PC": replays the
# counter-example with the simulation script the program wrote
# (simulate.pf) on the simulation model (SmvFile.smv.sim), in the exchange
# folder the program names as the script's argument (its per-user folder;
# without an argument, the script's own folder), and leaves the run
# it prints as Run.xml, written under another name and renamed. A failure
# leaves the error text in its place, which the program reports as a run
# that does not load.
# The checker lies beside the program, two folders above this script, which
# may lie in a folder the user cannot write: only the exchange folder is.
here=$(cd "$(dirname "$0")" && pwd) || exit 1
cd "${1:-$here}" || exit 1
checker="$here/../../korrin-smv"
[ -x "$checker" ] || checker=korrin-smv
rm -f Run.xml.part
"$checker" --simulate simulate.pf SmvFile.smv.sim >Run.xml.part 2>&1
mv -f Run.xml.part Run.xml
