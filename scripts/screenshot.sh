#!/usr/bin/env bash
# Takes docs/screenshot.png: the program in a real window on a virtual
# 1280x900 display (Xvfb) with the CJK fonts installed by install-deps.sh,
# showing its home page at the size a first start chooses.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if ! command -v import >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
fi
bash scripts/build.sh
mkdir -p docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 1280x900x24" bash -c "
  cd '$work'
  export XDG_CONFIG_HOME='$work/config'  # not the user's saved window size
  '$PWD/build/src/app/veltrane' &
  app=\$!
  sleep 3
  import -window 'Veltrane V3.2' '$PWD/docs/screenshot.png'
  kill \$app
"
echo "docs/screenshot.png"
