#!/usr/bin/env bash
# Regenerates every picture, sound and tune the game loads.
# usage: tools/make-media.sh [OUT_DIR]   (default: the repository's media/)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../media}"

# Debian's own python and libraries: their versions fix the exact output bytes.
need=(python3 python3-pil python3-numpy lame fonts-dejavu-core)
missing=()
for pkg in "${need[@]}"; do
  dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done
if ((${#missing[@]})); then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

mkdir -p "$out"
exec /usr/bin/python3 "$here/media/generate.py" "$out"
