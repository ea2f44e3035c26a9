#!/bin/sh
# Second phase of a check with "CMU - PC" or "NuSMV - PC": replays the
# counter-example with the simulation script the program wrote
# (simulate.pf) on the simulation model (SmvFile.smv.sim) and leaves the run
# it prints as Run.xml, written under another name and renamed. A failure
# leaves the error text in its place, which the program reports as a run
# that does not load.
cd "$(dirname "$0")" || exit 1
checker=../../korrin-smv
[ -x "$checker" ] || checker=korrin-smv
rm -f Run.xml.part
"$checker" --simulate simulate.pf SmvFile.smv.sim >Run.xml.part 2>&1
mv -f Run.xml.part Run.xml
