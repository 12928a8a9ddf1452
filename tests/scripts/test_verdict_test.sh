#!/usr/bin/env bash
# scripts/test.sh's verdict, on a small project of stand-in tests built and run by the real CMake and CTest: a
# run that passes ends with its counts; one with failing tests, a failing whole binary, or a build that fails
# ends with its counts and then a line naming each failed step and what failed in it; the exit status agrees.
# A real-sound test that passes at its second try has passed. No line after the counts looks like a count line
# or CTest's own closing line.
set -u
# The stand-in project's runs take the sanitizer pass whatever the caller's own run was told.
unset QUIBOLET_SKIP_SANITIZE
ARREL=$(cd "$(dirname "$0")/../.." && pwd)
ARBRE=$(mktemp -d /tmp/quibolet-test-verdict-XXXXXX)
trap 'rm -rf "$ARBRE"' EXIT
fail=0
mkdir -p "$ARBRE/scripts"
cp "$ARREL/scripts/test.sh" "$ARBRE/scripts/test.sh"
printf '#!/bin/sh\nexit 0\n' > "$ARBRE/scripts/install-deps.sh"
chmod +x "$ARBRE/scripts/install-deps.sh"
printf 'sound_rig_end_on_exit() { :; }\n' > "$ARBRE/scripts/sound-rig.sh"
# The case is chosen by marker files in the source folder, read at each configure.
cat > "$ARBRE/CMakeLists.txt" <<'FI'
cmake_minimum_required(VERSION 3.20)
project(prova NONE)
enable_testing()
option(QUIBOLET_SANITIZE "" OFF)
option(QUIBOLET_TOOLS "" ON)
if(EXISTS ${CMAKE_SOURCE_DIR}/trenca OR (QUIBOLET_SANITIZE AND EXISTS ${CMAKE_SOURCE_DIR}/trenca_sanitizer))
  add_custom_target(trenca ALL COMMAND false)
endif()
add_test(NAME Bo.Passa COMMAND true)
add_test(NAME Bo.Omes COMMAND sh -c "exit 77")
set_tests_properties(Bo.Omes PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME So.Passa COMMAND true)
# Fails once in each build folder, then passes.
add_test(NAME So.ALaSegona COMMAND sh -c "[ -e segona ] || { touch segona; exit 1; }")
set_tests_properties(So.Passa So.ALaSegona PROPERTIES LABELS so_real)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
file(WRITE ${CMAKE_BINARY_DIR}/tests/bo_tests "#!/bin/sh\nexit 0\n")
file(CHMOD ${CMAKE_BINARY_DIR}/tests/bo_tests PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
if(EXISTS ${CMAKE_SOURCE_DIR}/falla)
  add_test(NAME Dolent.Falla COMMAND false)
  if(QUIBOLET_SANITIZE)
    add_test(NAME Dolent.AmbSanitizer COMMAND false)
  endif()
  add_test(NAME So.Sempre COMMAND false)
  set_tests_properties(So.Sempre PROPERTIES LABELS so_real)
  file(WRITE ${CMAKE_BINARY_DIR}/tests/dolent_tests "#!/bin/sh\nexit 1\n")
  file(CHMOD ${CMAKE_BINARY_DIR}/tests/dolent_tests PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()
FI

# case | marker files | exit status | the last lines
casos=(
  "all pass||0|PASSED: 7 passed, 0 failed, 2 skipped"
  "failing tests|falla|1|FAILED: 7 passed, 6 failed, 2 skipped
failed: tests (Dolent.Falla, So.Sempre); whole binaries (dolent_tests); sanitizer tests (Dolent.Falla, Dolent.AmbSanitizer, So.Sempre)"
  "build fails|trenca|1|FAILED: 0 passed, 1 failed, 0 skipped
failed: build"
  "sanitizer build fails|trenca_sanitizer|1|FAILED: 4 passed, 1 failed, 1 skipped
failed: sanitizer build"
)
for cas in "${casos[@]}"; do
  IFS='|' read -r -d '' nom marques estat esperat <<<"$cas"
  esperat=${esperat%$'\n'}
  rm -rf "$ARBRE/build" "$ARBRE/build-asan" "$ARBRE/falla" "$ARBRE/trenca" "$ARBRE/trenca_sanitizer"
  for m in $marques; do touch "$ARBRE/$m"; done
  "$ARBRE/scripts/test.sh" >"$ARBRE/sortida" 2>"$ARBRE/errors"
  r=$?
  linies=$(printf '%s\n' "$esperat" | wc -l)
  final=$(tail -n "$linies" "$ARBRE/sortida")
  if [ "$r" -ne "$estat" ] || [ "$final" != "$esperat" ]; then
    echo "FAIL ($nom): exit $r (expected $estat), ended with:"
    tail -n 4 "$ARBRE/sortida"
    echo "expected:"
    printf '%s\n' "$esperat"
    fail=1
  fi
  # Whoever reads counts from the output takes the verdict's: nothing after it reads as counts.
  if tail -n +2 <<<"$final" | grep -Eq '[0-9]+ passed, [0-9]+ failed|tests passed'; then
    echo "FAIL ($nom): a line after the counts reads as counts"
    fail=1
  fi
done
[ $fail -eq 0 ] && echo "test.sh verdict: ok"
exit $fail
