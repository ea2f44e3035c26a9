#!/bin/sh
# First phase of a check with "NuSMV - PC": the program's NuSMV input
# (SmvFile.smv with its INVARSPEC, variable order GoodOrder.ord) is checked
# by Korrin's bundled checker, which reads it as it is; the answer is left as
# Run.txt, written under another name and renamed. A failure leaves the
# error text, without a verdict, in its place.
cd "$(dirname "$0")" || exit 1
checker=../../korrin-smv
[ -x "$checker" ] || checker=korrin-smv
rm -f Run.txt.part
"$checker" --order GoodOrder.ord SmvFile.smv >Run.txt.part 2>&1
mv -f Run.txt.part Run.txt
