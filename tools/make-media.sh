#!/usr/bin/env bash
# Regenerates every picture, sound and tune the game loads.
# usage: tools/make-media.sh [OUT_DIR]   (default: the repository's media/)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../media}"

bash "$here/../scripts/install-deps" --media
mkdir -p "$out"
exec /usr/bin/python3 "$here/media/generate.py" "$out"
