#!/usr/bin/env bash
# The committed media must be exactly what the generator makes.
set -euo pipefail
source_dir=$1
out=$(mktemp -d /tmp/medivox-media.XXXXXX)
trap 'rm -rf "$out"' EXIT
bash "$source_dir/tools/make-media.sh" "$out" >/dev/null
diff -r "$out" "$source_dir/media" --exclude=__pycache__
echo "media reproduced byte for byte"
