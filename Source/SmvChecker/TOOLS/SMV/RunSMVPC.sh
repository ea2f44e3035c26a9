#!/bin/sh
# First phase of a check with "CMU - PC" (as TOOLS/SMV/RunSMVPC.sh) or
# "NuSMV - PC" (as TOOLS/NuSMV/RunNuSMVPC.sh): runs Korrin's bundled checker
# on the model the program copied (SmvFile.smv with its SPEC or INVARSPEC,
# variable order GoodOrder.ord), which reads either ending, and leaves the
# answer as Run.txt, all in the exchange folder the program names as the
# script's argument (its per-user folder; without an argument, the script's
# own folder). The answer is written under another name and
# renamed, so the program never takes half of it; a failure leaves the error
# text, without a verdict, in its place.
# The checker lies beside the program, two folders above this script, which
# may lie in a folder the user cannot write: only the exchange folder is.
here=$(cd "$(dirname "$0")" && pwd) || exit 1
cd "${1:-$here}" || exit 1
checker="$here/../../korrin-smv"
[ -x "$checker" ] || checker=korrin-smv
rm -f Run.txt.part
"$checker" --order GoodOrder.ord SmvFile.smv >Run.txt.part 2>&1
mv -f Run.txt.part Run.txt
