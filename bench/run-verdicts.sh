#!/usr/bin/env bash
# Runs every benchmark once with the arguments its verdict needs, under the
# benchmark lock, and collects each one's output and its verdict lines:
#
#   bench/run-verdicts.sh [BUILD_DIR (build)] [OUT_DIR (bench-verdicts-<time>)] [NAME...]
#
# NAME picks benchmarks by name (bench_log, bench_liveview, ...); none runs
# all. The X-server benchmarks run under their own xvfb-run. The load is
# printed before and after each run, since the machine's other work moves
# every figure, and so is the time each run and the whole pass took. A verdict
# is met, NOT met, or inside the noise where the spread of its rounds covers
# its goal (bench/Rounds.h); two passes should agree on every verdict outside
# the noise. A whole pass takes about 24 minutes on 8 quiet cores (the last
# line says how long it took).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/bench-verdicts-$(date +%Y%m%d-%H%M%S)}
shift $(( $# > 2 ? 2 : $# ))
mkdir -p "$out"
export TQ_BUILD_DIR=$build
export TQ_FIXTURES=$build/fixtures
lock=/work/coord/bench.lock
[ -w "$(dirname "$lock")" ] || lock=/tmp/tq-bench.lock
xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24")
wide=(xvfb-run -a -s "-screen 0 2560x1080x24")

# name | arguments | how it runs (plain, x, wide)
benches=(
  "bench_decode||plain"
  "bench_live||plain"
  "bench_tqnet_streams||plain"
  "bench_tqnet||plain"
  "bench_devhub||plain"
  "bench_log|--rows 100000,1000000,3000000 --seconds 10|plain"
  "bench_grouptree||plain"
  "bench_userdialog|--devices 250|plain"
  "bench_userdialog|--devices 500|plain"
  "bench_userdialog|--devices 1000|plain"
  "bench_groupdrag|--devices 250|plain"
  "bench_groupdrag|--devices 500|plain"
  "bench_groupdrag|--devices 1000|plain"
  "bench_devicelist||plain"
  "bench_deviceitems||plain"
  "bench_devlog||plain"
  "bench_filesearch||plain"
  "bench_localfiles||plain"
  "bench_recordfile||plain"
  "bench_localplay||plain"
  "bench_localplayback||plain"
  "bench_localrecord||plain"
  "bench_localrecord_streams||plain"
  "bench_emap||wide"
  "bench_liveview||x"
  "bench_overlay||x"
  "bench_livepage||x"
  "bench_startup|--runs 7|x"
  "bench_configdialog|--rounds 3|x"
)

wanted=" $* "
passStart=$(date +%s)
for entry in "${benches[@]}"; do
  IFS='|' read -r name args how <<<"$entry"
  if [ $# -gt 0 ] && [[ "$wanted" != *" $name "* ]]; then
    continue
  fi
  tag=$name${args:+-$(echo "$args" | tr -c 'A-Za-z0-9' '_' | tr -s '_' | sed 's/_$//')}
  file=$out/$tag.txt
  case $how in
    x) runner=("${xvfb[@]}") ;;
    wide) runner=("${wide[@]}") ;;
    *) runner=() ;;
  esac
  {
    echo "== $name $args  ($(date -Is), load $(cut -d' ' -f1-3 /proc/loadavg))"
    start=$(date +%s)
    # shellcheck disable=SC2086
    flock "$lock" "${runner[@]}" "$build/bench/$name" $args 2>&1
    echo "== ended $(date -Is) after $(( $(date +%s) - start )) s, load $(cut -d' ' -f1-3 /proc/loadavg)"
  } >"$file"
  grep -H "^verdict:" "$file" || echo "$file: no verdict line"
done | tee "$out/verdicts.txt"
echo "pass: $(( ($(date +%s) - passStart + 30) / 60 )) min" | tee -a "$out/verdicts.txt"
