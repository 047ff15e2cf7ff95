#!/bin/sh
# Takes the README's pictures of the program (lookup.png, region.png, map.png) with its own
# headless host, from the script screens.txt beside this file.
#   docs/screens/make-screens.sh [BUILD_FOLDER [OUTPUT_FOLDER]]
# BUILD_FOLDER holds nomva and its doc/ (default: build/release, which `make run` builds);
# OUTPUT_FOLDER receives the pictures (default: this folder, where the README finds them).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/release}" && pwd)
out=${2:-$here}
mkdir -p "$out"
out=$(cd "$out" && pwd)
# A script's shots are written beside the script: it runs from the output folder.
[ "$out" = "$here" ] || cp "$here/screens.txt" "$out/screens.txt"
DEVICE_HEADLESS=1 DEVICE_SCREEN=240x320 DEVICE_SCRIPT="$out/screens.txt" DEVICE_TRACE=/dev/null "$build/nomva"
cd "$out"
for shot in lookup.png region.png map.png; do
    [ -s "$shot" ] || { echo "make-screens: $out/$shot was not written" >&2; exit 1; }
done
echo "written: $out/lookup.png, region.png and map.png"
