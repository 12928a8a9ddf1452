#!/usr/bin/env bash
# A private PulseAudio server with a null loudspeaker ("Altaveu") and a microphone that hears it ("Micro").
# Source this file: it exports XDG_RUNTIME_DIR, where the tests find the server. A server already running there is
# used as it is; one started here is named by QUIBOLET_SOUND_RIG_PID, and sound_rig_end_on_exit makes the sourcing
# script end it (that one only) when it exits.
export XDG_RUNTIME_DIR=${QUIBOLET_XDG:-/tmp/quibolet-xdg-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
QUIBOLET_SOUND_RIG_PID=""
if ! pactl info >/dev/null 2>&1; then
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=altaveu sink_properties=device.description=Altaveu" \
    --load="module-remap-source master=altaveu.monitor source_name=micro source_properties=device.description=Micro" \
    >/dev/null 2>&1 || true
  for _ in $(seq 1 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  # The daemon writes its own number where its clients find it.
  QUIBOLET_SOUND_RIG_PID=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null || true)
  pactl set-default-sink altaveu >/dev/null 2>&1 || true
  pactl set-default-source micro >/dev/null 2>&1 || true
  # A new server's first capture stream is slow to deliver: pay that once here, before the tests listen.
  if pactl info >/dev/null 2>&1; then
    timeout 3 parec --device=micro --raw >/dev/null 2>&1 &
    head -c 11025 /dev/zero | tr '\0' '\200' |
      timeout 3 paplay --raw --format=u8 --rate=11025 --channels=1 >/dev/null 2>&1 || true
    wait
  fi
fi
pactl info >/dev/null 2>&1 && echo "sound rig: PulseAudio ready" || echo "sound rig: no PulseAudio (sound tests will report no device)"

# Ends the server this file started, if it still runs (and is still PulseAudio); a server found running is left.
sound_rig_stop() {
  local pid=$QUIBOLET_SOUND_RIG_PID
  QUIBOLET_SOUND_RIG_PID=""
  [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = pulseaudio ] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
}
sound_rig_end_on_exit() { trap sound_rig_stop EXIT; }
