#!/bin/sh
# The other computer of a shared folder ("CMU - Unix"), as
# docs/shared-folder.md describes the other side, for the tests: it answers every
# request with the same counter-example and, after its simulation script,
# the same run, each numbered with its request.
#
#   other_computer.sh <shared folder> <counter-example> <run> <notes folder> [stale seconds]
#
# In the notes folder it appends each request it takes to "taken", each
# answer it leaves to "answered" ("<file> <request>") and each request it
# drops while its checker works on it to "dropped"; while the file "hold"
# is there it works on the request it took (its checker takes its time),
# and once the file "stop" is there it ends.
shared=$1
counter_example=$2
run=$3
notes=$4
stale=${5:-30}
cd "$shared" || exit 1

# The request the hold names, and the one the model's first line names.
held() { sed -n 's/^request //p' Korrin.lease 2>/dev/null | tr -d '\r'; }
modelled() { sed -n '1s/^-- request //p' SmvFile.smv 2>/dev/null | tr -d '\r'; }

# Whether request $1 is still wanted: the model and the hold name it, and
# the hold has changed within the last $stale seconds (by this computer's
# clock: its program renews it while it runs).
seen_hold=
seen_at=$(date +%s)
wanted() {
  [ "$(modelled)" = "$1" ] && [ "$(held)" = "$1" ] || return 1
  now=$(date +%s)
  hold=$(cat Korrin.lease 2>/dev/null)
  if [ "$hold" != "$seen_hold" ]; then
    seen_hold=$hold
    seen_at=$now
  fi
  [ $((now - seen_at)) -lt "$stale" ]
}

# Leaves $1 (Run.txt or Run.xml) with the first line $2 and the text of
# file $3: written under another name, then renamed over whatever is there.
answer() {
  { printf '%s\n' "$2"; cat "$3"; } > "$1.other.$$" && mv -f "$1.other.$$" "$1"
  echo "$1 $request" >> "$notes/answered"
}

done_request=
while [ ! -e "$notes/stop" ]; do
  request=$(modelled)
  if [ -z "$request" ] || [ "$request" = "$done_request" ] || [ ! -e GoodOrder.ord ] || ! wanted "$request"; then
    sleep 0.02
    continue
  fi
  done_request=$request
  echo "$request" >> "$notes/taken"
  # The checker at work, for as long as the request is wanted.
  while [ -e "$notes/hold" ] && [ ! -e "$notes/stop" ] && wanted "$request"; do sleep 0.02; done
  if ! wanted "$request"; then
    echo "$request" >> "$notes/dropped"
    continue
  fi
  answer Run.txt "-- request $request" "$counter_example"
  # The simulation of the counter-example, once its script is there.
  while wanted "$request" && [ ! -e simulate.pf ] && [ ! -e "$notes/stop" ]; do sleep 0.02; done
  wanted "$request" && [ -e simulate.pf ] || continue
  answer Run.xml "<!-- request $request -->" "$run"
done
