#!/bin/sh
# A check with "TLV - PC": runs the proof script the program wrote
# (ProofFile.pf) on the model (SmvFile.smv, variable order GoodOrder.ord)
# with Korrin's bundled checker and leaves the run it prints as Run.txt,
# written under another name and renamed. A failure leaves the error text in
# its place, which the program reports as a run that does not load.
cd "$(dirname "$0")" || exit 1
checker=../../korrin-smv
[ -x "$checker" ] || checker=korrin-smv
rm -f Run.txt.part
"$checker" --tlv ProofFile.pf --order GoodOrder.ord SmvFile.smv >Run.txt.part 2>&1
mv -f Run.txt.part Run.txt
