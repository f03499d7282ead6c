# The stage runner of scripts/test-all.sh.
#   stage LANE NAME COMMAND...   queues a stage in a lane
#   next_phase                   the stages queued after it start once every
#                                stage queued before it has ended
#   stage_beside LANE NAME COMMAND...
#                                queues a stage in a lane that starts with the
#                                first phase and runs beside all of them (for
#                                idle-class work that holds no phase back)
#   run_stages                   runs each phase's lanes side by side, each
#                                lane's stages in turn; answers 1 when any
#                                stage failed
# A stage's output is printed whole when it ends, so lanes never interleave
# line by line; a table of every stage's time and outcome closes the run.

STAGE_LANES=()
STAGE_NAMES=()
STAGE_COMMANDS=()
STAGE_PHASES=()
STAGE_PHASE=0

stage() {
  STAGE_PHASES+=("$STAGE_PHASE")
  STAGE_LANES+=("$1")
  STAGE_NAMES+=("$2")
  shift 2
  STAGE_COMMANDS+=("$(printf '%q ' "$@")")
}

stage_beside() {
  local phase=$STAGE_PHASE
  STAGE_PHASE=beside
  stage "$@"
  STAGE_PHASE=$phase
}

next_phase() { STAGE_PHASE=$((STAGE_PHASE + 1)); }

minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# run_lane PHASE LANE LOG_DIR
run_lane() {
  local phase=$1 lane=$2 logs=$3 i start status
  set +e
  for i in "${!STAGE_NAMES[@]}"; do
    [[ ${STAGE_PHASES[i]} == "$phase" && ${STAGE_LANES[i]} == "$lane" ]] || continue
    echo "=== started: ${STAGE_NAMES[i]}"
    start=$SECONDS
    # A fresh shell, so errexit holds inside the stage's functions whatever
    # context the runner was called in.
    bash -euo pipefail -c "$(declare -f); ${STAGE_COMMANDS[i]}" >"$logs/$i.log" 2>&1 </dev/null
    status=$?
    echo "$status $((SECONDS - start))" >"$logs/$i.result"
    {
      echo
      echo "=== ${STAGE_NAMES[i]} ($(minutes $((SECONDS - start))))"
      cat "$logs/$i.log"
      ((status)) && echo "=== FAILED: ${STAGE_NAMES[i]}"
    } | flock "$logs/print.lock" cat
  done
}

# start_lanes PHASE LOG_DIR: starts the phase's lanes in the order they were first named.
start_lanes() {
  local phase=$1 logs=$2 lane i
  local -A seen=()
  LANE_PIDS=()
  for i in "${!STAGE_NAMES[@]}"; do
    lane=${STAGE_LANES[i]}
    [[ ${STAGE_PHASES[i]} == "$phase" && -z ${seen[$lane]:-} ]] || continue
    seen[$lane]=1
    run_lane "$phase" "$lane" "$logs" &
    LANE_PIDS+=($!)
  done
}

run_stages() {
  local logs i phase status=0 seconds failed=0 begin=$SECONDS beside
  logs=$(mktemp -d)
  start_lanes beside "$logs"
  beside=("${LANE_PIDS[@]}")
  for ((phase = 0; phase <= STAGE_PHASE; phase++)); do
    start_lanes "$phase" "$logs"
    ((${#LANE_PIDS[@]})) && wait "${LANE_PIDS[@]}"
  done
  ((${#beside[@]})) && wait "${beside[@]}"

  echo
  echo "=== Stage times"
  for i in "${!STAGE_NAMES[@]}"; do
    if [[ -f $logs/$i.result ]]; then read -r status seconds <"$logs/$i.result"; else status=1 seconds=0; fi
    ((status)) && failed=1
    printf '  %6s  %-6s  %s\n' "$(minutes "$seconds")" "$( ((status)) && echo FAILED || echo ok)" "${STAGE_NAMES[i]}"
  done
  printf '  %6s  %-6s  %s\n' "$(minutes $((SECONDS - begin)))" "" "all stages, side by side"
  # Repeated under the table because a CI log is often read from its tail only.
  for i in "${!STAGE_NAMES[@]}"; do
    [[ -f $logs/$i.result ]] && read -r status seconds <"$logs/$i.result" && ((status == 0)) && continue
    echo
    echo "=== Why \"${STAGE_NAMES[i]}\" failed"
    grep -E '(^| )(FAIL|FAILED|Failed|AssertionError|Error:|TimeoutError)' "$logs/$i.log" 2>/dev/null | head -n 40
    echo "--- its last lines"
    tail -n 40 "$logs/$i.log" 2>/dev/null
  done
  rm -rf "$logs"
  return $failed
}
