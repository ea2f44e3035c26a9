#!/bin/sh
# First phase of a check with "CMU - PC" (as TOOLS/SMV/RunSMVPC.sh) or
# "NuSMV - PC" (as TOOLS/NuSMV/RunNuSMVPC.sh): runs Korrin's bundled checker
# on the model the program copied here (SmvFile.smv with its SPEC or
# INVARSPEC, variable order GoodOrder.ord), which reads either ending, and
# leaves the answer as Run.txt. The answer is written under another name and
# renamed, so the program never takes half of it; a failure leaves the error
# text, without a verdict, in its place.
cd "$(dirname "$0")" || exit 1
checker=../../korrin-smv
[ -x "$checker" ] || checker=korrin-smv
rm -f Run.txt.part
"$checker" --order GoodOrder.ord SmvFile.smv >Run.txt.part 2>&1
mv -f Run.txt.part Run.txt
