#!/bin/sh
# A check with "TLV - PC": runs the proof script the program wrote
# (ProofFile.pf) on the model (SmvFile.smv, variable order GoodOrder.ord),
# in the exchange folder the program names as the script's argument (its
# per-user folder; without an argument, the script's own folder),
# with Korrin's bundled checker and leaves the run it prints as Run.txt,
# written under another name and renamed. A failure leaves the error text in
# its place, which the program reports as a run that does not load.
# The checker lies beside the program, two folders above this script, which
# may lie in a folder the user cannot write: only the exchange folder is.
here=$(cd "$(dirname "$0")" && pwd) || exit 1
cd "${1:-$here}" || exit 1
checker="$here/../../korrin-smv"
[ -x "$checker" ] || checker=korrin-smv
rm -f Run.txt.part
"$checker" --tlv ProofFile.pf --order GoodOrder.ord SmvFile.smv >Run.txt.part 2>&1
mv -f Run.txt.part Run.txt
