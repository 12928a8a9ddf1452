#!/usr/bin/env bash
# Sessions of a restless pupil on the demo: each one a fresh demo, the program started on it on an X server of its
# own (Xvfb, under openbox) with the sound rig's server, and random input sent to its window: keys (letters,
# digits, space, Enter, arrows; never Esc, which stops the run or the program) and left clicks and double clicks at
# random points, 0.1 to 0.9 s apart, for the session's seconds. Busy loops load the machine meanwhile. Then the
# program must still run; it is ended with Shift+Esc, and how it ended is said: one line per session, then
# "N sessions, K ended by a signal". The exit status is 1 when K > 0; otherwise 2 when a session could not run, 3
# when the program ended in a session by itself, or only on a signal sent to end it.
#
# Usage: tests/bench/player/sessions_aleatories.sh [BUILD [SESSIONS [SECONDS [LOOPS [SEED]]]]]
#   BUILD     the build folder, whose bin/quibolet runs (build)
#   SESSIONS  how many sessions (40)         SECONDS  the seconds of input in each (15)
#   LOOPS     busy loops run meanwhile (16)  SEED     session i (from 0) draws its input from SEED + i (1)
# One session again: SESSIONS 1 and SEED the session's own seed (its line names it).
#
# A sound server the caller has (source scripts/sound-rig.sh first) is used as it is; otherwise the rig is started
# in a folder of the script's own and ended at its end. Each session keeps its program's output, its input plan and
# what xdotool said in a folder under BUILD (named at the start); a session that did not end cleanly keeps its demo
# and program folder too, and the core file when the kernel writes one where the program stands, read by gdb into
# piles.txt (the faulting thread first, then every thread; its top is shown under the session's line). Nothing goes to
# the network.
set -uo pipefail
ARREL=$(cd "$(dirname "$0")/../../.." && pwd)
JO=$ARREL/tests/bench/player/sessions_aleatories.sh

# Seconds to wait, `s` on an idle machine, stretched by the load per core (up to ten times) as the tests' are.
segons() {
  awk -v s="$1" -v n="$(nproc)" '{f = $1 / n; printf "%d", s * (f < 1 ? 1 : f > 10 ? 10 : f)}' /proc/loadavg \
    2>/dev/null || echo "$1"
}
# Sleeps until the moment `us` (microseconds since the epoch); returns at once when it has passed.
dormir_fins_us() {
  local falta_us=$(($1 - ${EPOCHREALTIME//[!0-9]/}))
  if ((falta_us > 0)); then
    sleep "$(printf '%d.%06d' $((falta_us / 1000000)) $((falta_us % 1000000)))"
  fi
}
# Seconds since the moment `us`, to a tenth.
segons_des_de() { printf '%.1f' "$(((${EPOCHREALTIME//[!0-9]/} - $1) / 1000))e-3"; }
# True while the process `pid` runs with `text` on its command line: one that has ended (a zombie's is empty) and
# another process given its number since do not.
viu() {
  local args=()
  mapfile -d '' -t args 2>/dev/null <"/proc/$1/cmdline" && [[ "${args[*]}" == *"$2"* ]]
}
# Waits up to `s` seconds for the process `pid` (with `text`) to end; false if it still runs.
acaba_en() {
  local i
  for ((i = 0; i < $3 * 10; i++)); do
    viu "$1" "$2" || return 0
    sleep 0.1
  done
  ! viu "$1" "$2"
}

# --- One session, run by the script itself on an X server of its own (tests/support/amb_xvfb.sh) -------------------
# Arguments: the program, the session's folder, its seed, its seconds of input. It writes its verdict into
# `resultat`: "net TEXT" (it ran and ended on Shift+Esc), "senyal TEXT" (a signal it was not sent ended it),
# "altre TEXT" (it ended by itself, or only on a signal sent), "error TEXT" (the session could not run).
sessio() {
  local bin=$1 llavor=$3 durada=$4
  local finestra="" amplada=0 alcada=0 estat final_per="" mort_als=""
  # Not local: the session's end, after the function, reads them.
  dir=$2 programa="" gestor=""
  echo $$ >"$dir/sessio.pid"
  veredicte() { echo "$1 $2" >"$dir/resultat"; }
  # The session's own processes, ended by their ids whichever way it ends (the script's Ctrl+C comes as a SIGTERM).
  acabar_sessio() {
    if [ -n "$programa" ] && viu "$programa" "$dir"; then
      kill -TERM "$programa" 2>/dev/null
      acaba_en "$programa" "$dir" 5 || kill -KILL "$programa" 2>/dev/null
    fi
    [ -n "$gestor" ] && viu "$gestor" "$dir" && kill -TERM "$gestor" 2>/dev/null
    wait 2>/dev/null
  }
  trap acabar_sessio EXIT
  trap 'exit 143' TERM
  # What the session did, step by step and when, to go back over one that ended strangely.
  exec {traca}>"$dir/traca.txt"
  BASH_XTRACEFD=$traca
  PS4='+ $EPOCHREALTIME '
  set -x
  unset QUIBOLET_MESURA QUIBOLET_MESURA_SEGONS QUIBOLET_CAIXES
  export QT_QPA_PLATFORM=xcb QUIBOLET_CARPETA=$dir/prog TMPDIR=$dir/tmp
  mkdir -p "$dir/prog" "$dir/tmp"

  # openbox runs its start-up command once it manages the screen: a window mapped before may stay unmanaged.
  openbox --startup "touch '$dir/openbox-llest'" >"$dir/openbox.txt" 2>&1 &
  gestor=$!
  local i espera
  espera=$(segons 20)
  for ((i = 0; i < espera * 10; i++)); do
    [ -e "$dir/openbox-llest" ] && break
    viu "$gestor" "$dir" || break
    sleep 0.1
  done
  [ -e "$dir/openbox-llest" ] || { veredicte error "openbox did not take the screen"; return; }
  if ! "$bin" --demo "$dir/demo" >"$dir/demo.txt" 2>&1; then
    veredicte error "the demo was not written: $(tr '\n' ' ' <"$dir/demo.txt")"
    return
  fi

  # The kernel writes a core where the program stands when the core pattern is a bare file name (the program moves
  # to its exercise's folder): core files of this session's alone, allowed here and in the program only.
  local patro
  patro=$(cat /proc/sys/kernel/core_pattern 2>/dev/null)
  # Started on an exercise, its run starts at once: no F5.
  (
    cd "$dir" || exit 1
    [ -n "$patro" ] && [[ $patro != *[/\|]* ]] && ulimit -c unlimited
    exec "$bin" "$dir/demo/demo.qbl" >"$dir/sortida.txt" 2>"$dir/errors.txt"
  ) &
  programa=$!

  # Its window: the largest it shows (the run's screen).
  local w geo espera_finestra
  espera_finestra=$(segons 60)
  for ((i = 0; i < espera_finestra * 2; i++)); do
    viu "$programa" "$dir" || break
    for w in $(xdotool search --onlyvisible --pid "$programa" 2>/dev/null); do
      geo=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
      local WIDTH=0 HEIGHT=0
      eval "$(grep -E '^(WIDTH|HEIGHT)=[0-9]+$' <<<"$geo")"
      if ((WIDTH * HEIGHT > amplada * alcada)); then
        finestra=$w amplada=$WIDTH alcada=$HEIGHT
      fi
    done
    [ -n "$finestra" ] && break
    sleep 0.5
  done

  # The input, drawn from the seed beforehand: one step a line, the ms from the first step when it is due, points
  # in the window's pixels. Steps are sent when due: the time a step takes to send comes out of the pause before the
  # next, not on top of it.
  awk -v llavor="$llavor" -v durada_ms=$((durada * 1000)) -v w="$amplada" -v h="$alcada" 'BEGIN {
    srand(llavor)
    split("a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9 space Return Left Right Up Down", tecles)
    for (t = 0; t < durada_ms; t += int(100 + 800 * rand())) {
      r = rand()
      if (r < 0.5)
        printf "%d key %s\n", t, tecles[1 + int(rand() * 42)]
      else
        printf "%d %s %d %d\n", t, r < 0.8 ? "click" : "dblclick", int(rand() * w), int(rand() * h)
    }
  }' >"$dir/pla.txt"

  local entrades=0
  if [ -n "$finestra" ]; then
    local inici_us quan_ms accio a b
    inici_us=${EPOCHREALTIME//[!0-9]/}
    while read -r quan_ms accio a b; do
      dormir_fins_us $((inici_us + quan_ms * 1000))
      if ! viu "$programa" "$dir"; then
        mort_als=$(segons_des_de "$inici_us")
        break
      fi
      case $accio in
        key) timeout 20 xdotool key "$a" ;;
        click) timeout 20 xdotool mousemove --window "$finestra" "$a" "$b" click 1 ;;
        dblclick) timeout 20 xdotool mousemove --window "$finestra" "$a" "$b" click --repeat 2 --delay 80 1 ;;
      esac >>"$dir/xdotool.txt" 2>&1
      entrades=$((entrades + 1))
    done <"$dir/pla.txt"
    # The last step's pause runs out too.
    [ -n "$mort_als" ] || dormir_fins_us $((inici_us + durada * 1000000))
  fi

  # Still running? Then Shift+Esc in its window ends it at once (a reaction to the Shift first plays to its end);
  # told again while a box of the pupil's making takes the keys, then SIGTERM, then SIGKILL.
  local enviat="" des_de=${EPOCHREALTIME//[!0-9]/} nota="Shift+Esc did not end it"
  if viu "$programa" "$dir"; then
    if [ -z "$finestra" ]; then
      nota="no window within $espera_finestra s"
    else
      for ((i = 1; i <= 3; i++)); do
        timeout "$(segons 10)" xdotool windowactivate --sync "$finestra" >>"$dir/xdotool.txt" 2>&1
        timeout 20 xdotool key shift+Escape >>"$dir/xdotool.txt" 2>&1
        acaba_en "$programa" "$dir" "$(segons 10)" && break
      done
      viu "$programa" "$dir" ||
        final_per="after Shift+Esc ($((i > 3 ? 3 : i)) sent, $(segons_des_de "$des_de") s)"
    fi
    if [ -z "$final_per" ]; then
      kill -TERM "$programa" 2>/dev/null
      enviat=TERM
      if acaba_en "$programa" "$dir" "$(segons 15)"; then
        final_per="(SIGTERM sent: $nota)"
      else
        kill -KILL "$programa" 2>/dev/null
        enviat+=" KILL"
        final_per="(SIGTERM sent: $nota; then SIGKILL: SIGTERM did not end it)"
      fi
    fi
  elif [ -n "$mort_als" ]; then
    final_per="by itself after $mort_als s of input"
  elif [ -n "$finestra" ]; then
    final_per="by itself at the end of the input"
  else
    final_per="by itself before its window showed"
  fi
  wait "$programa"
  estat=$?
  programa=""

  # The pattern's names: each %-field (the process number, ...) any text, and maybe .PID after it.
  local nuclis=() piles="" nom="${patro//\%?/*}*"
  for w in "$dir"/$nom "$dir"/demo/$nom; do
    [ -f "$w" ] && nuclis+=("$w")
  done
  if ((${#nuclis[@]})) && command -v gdb >/dev/null; then
    timeout 600 gdb -batch -nx -iex 'set debuginfod enabled off' -ex 'echo --- the thread that faulted\n' -ex bt \
      -ex 'echo --- every thread\n' -ex 'thread apply all bt' "$bin" "${nuclis[0]}" >"$dir/piles.txt" 2>&1
    piles=", core ${nuclis[0]}, stacks in $dir/piles.txt"
  elif ((${#nuclis[@]})); then
    piles=", core ${nuclis[0]} (no gdb to read it)"
  fi
  # A status above 128 is a signal's (the program's own ends on SIGTERM, SIGINT and SIGHUP say 128 + the signal
  # too): one the session sent is no fault.
  local senyal=""
  ((estat > 128)) && senyal=$(kill -l "$estat")
  if [ -n "$senyal" ] && [[ " $enviat " != *" $senyal "* ]]; then
    veredicte senyal "ended by SIG$senyal $final_per; $entrades inputs$piles"
  elif [ -n "$senyal" ]; then
    veredicte altre "ended by SIG$senyal $final_per; $entrades inputs$piles"
  elif [[ $final_per == "after Shift+Esc"* ]]; then
    veredicte net "exit $estat $final_per; $entrades inputs$piles"
  else
    veredicte altre "exit $estat $final_per; $entrades inputs$piles"
  fi
}

if [ "${1:-}" = --sessio ]; then
  shift
  sessio "$@"
  exit 0
fi

# --- The sessions --------------------------------------------------------------------------------------------------
if [ "${1:-}" = -h ] || [ "${1:-}" = --help ]; then
  sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0"
  exit 0
fi
BUILD=${1:-build}
SESSIONS=${2:-40}
DURADA=${3:-15}
BUCLES=${4:-16}
LLAVOR=${5:-1}
for n in "$SESSIONS" "$DURADA" "$BUCLES" "$LLAVOR"; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "sessions_aleatories.sh: not a whole number: $n (--help says the arguments)" >&2; exit 2; }
done
((SESSIONS > 0)) || { echo "sessions_aleatories.sh: no sessions to run" >&2; exit 2; }
BUILD=$(cd "$BUILD" 2>/dev/null && pwd) || { echo "sessions_aleatories.sh: no build folder ${1:-build}" >&2; exit 2; }
BIN=$BUILD/bin/quibolet
[ -x "$BIN" ] || { echo "sessions_aleatories.sh: no program at $BIN (build it first)" >&2; exit 2; }
for eina in Xvfb openbox xdotool awk; do
  command -v "$eina" >/dev/null || { echo "sessions_aleatories.sh: $eina is installed by scripts/install-deps.sh" >&2; exit 2; }
done
RESULTATS=$(mktemp -d "$BUILD/sessions-aleatories-XXXXXX")

BUSY=()
SESSIO_ACTUAL=""
XDG_PROPI=""
acabar() {
  local pid
  trap - EXIT INT TERM
  if [ -n "$SESSIO_ACTUAL" ]; then
    # The session ends its program and window manager; amb_xvfb.sh, its parent, then ends its X server.
    pid=$(cat "$SESSIO_ACTUAL/sessio.pid" 2>/dev/null)
    [ -n "$pid" ] && viu "$pid" --sessio && kill -TERM "$pid" 2>/dev/null
  fi
  ((${#BUSY[@]})) && kill -TERM "${BUSY[@]}" 2>/dev/null
  wait 2>/dev/null
  if [ -n "$XDG_PROPI" ]; then
    sound_rig_stop
    rm -rf "$XDG_PROPI"
  fi
}
trap acabar EXIT
trap 'echo "sessions_aleatories.sh: interrupted; what ran is in $RESULTATS" >&2; exit 130' INT TERM

if pactl info >/dev/null 2>&1; then
  echo "sound: the server at ${XDG_RUNTIME_DIR:-the default place}"
else
  XDG_PROPI=$(mktemp -d /tmp/quibolet-sessions-xdg-XXXXXX)
  export QUIBOLET_XDG=$XDG_PROPI
  # shellcheck source=../../../scripts/sound-rig.sh
  source "$ARREL/scripts/sound-rig.sh"
fi
pactl info >/dev/null 2>&1 || echo "sound: no server; the program runs without sound" >&2
patro=$(cat /proc/sys/kernel/core_pattern 2>/dev/null)
if [ -n "$patro" ] && [[ $patro != *[/\|]* ]]; then
  echo "cores: written where the program stands ($patro)"
else
  echo "cores: none (the kernel's core pattern, ${patro:-unreadable}, sends them elsewhere)"
fi

# Each loop ends with the script, also one ended by SIGKILL.
for ((i = 0; i < BUCLES; i++)); do
  (while kill -0 $$ 2>/dev/null; do :; done) &
  BUSY+=($!)
done
echo "$SESSIONS sessions of $DURADA s, $BUCLES busy loops, seeds $LLAVOR to $((LLAVOR + SESSIONS - 1)); results in $RESULTATS"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

senyals=0
altres=0
errors=0
carregues=()
for ((i = 0; i < SESSIONS; i++)); do
  llavor=$((LLAVOR + i))
  SESSIO_ACTUAL=$RESULTATS/sessio-$llavor
  mkdir -p "$SESSIO_ACTUAL"
  "$ARREL/tests/support/amb_xvfb.sh" "$JO" --sessio "$BIN" "$SESSIO_ACTUAL" "$llavor" "$DURADA" \
    >"$SESSIO_ACTUAL/sessio.txt" 2>&1 &
  wait $!
  carrega=$(cut -d' ' -f1 /proc/loadavg)
  carregues+=("$carrega")
  read -r classe text 2>/dev/null <"$SESSIO_ACTUAL/resultat" ||
    { classe=error text="the session said nothing: $(tail -n 3 "$SESSIO_ACTUAL/sessio.txt" | tr '\n' ' ')"; }
  printf 'session %d (seed %d): %s (load %s)\n' "$((i + 1))" "$llavor" "$text" "$carrega"
  # The top of the faulting thread's stack, when a core was read.
  [ -f "$SESSIO_ACTUAL/piles.txt" ] &&
    awk '/^--- every thread/ { exit } d && /^#/ && n++ < 12 { print "    " $0 } /^--- the thread that faulted/ { d = 1 }' \
      "$SESSIO_ACTUAL/piles.txt" | cut -c1-200
  case $classe in
    senyal) senyals=$((senyals + 1)) ;;
    altre) altres=$((altres + 1)) ;;
    error) errors=$((errors + 1)) ;;
  esac
  # A clean session keeps only what it said and what it was sent.
  [ "$classe" = net ] && rm -rf "$SESSIO_ACTUAL/demo" "$SESSIO_ACTUAL/prog" "$SESSIO_ACTUAL/tmp"
done
SESSIO_ACTUAL=""

echo "load average (1 min) after each session: $(printf '%s\n' "${carregues[@]}" |
  awk 'NR == 1 || $1 < mn { mn = $1 } NR == 1 || $1 > mx { mx = $1 } { s += $1 }
       END { printf "%.1f to %.1f, mean %.1f", mn, mx, s / NR }')"
((errors)) && echo "$errors sessions could not run (see their sessio.txt and resultat in $RESULTATS)"
((altres)) && echo "$altres sessions ended otherwise than by Shift+Esc, and by no signal of their own"
echo "$SESSIONS sessions, $senyals ended by a signal"
((senyals)) && exit 1
((errors)) && exit 2
((altres)) && exit 3
exit 0
