#!/usr/bin/env bash
# Takes docs/screenshot.png: the program in a real window on a virtual
# 1280x900 display (Xvfb) with the CJK fonts installed by install-deps.sh,
# the window filling the screen, showing the maintenance page over a buyer
# table of 200 generated records.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
missing=()
command -v import >/dev/null || missing+=(imagemagick)
command -v xdotool >/dev/null || missing+=(xdotool)
if ((${#missing[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
bash scripts/build.sh
mkdir -p docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/bench/veltrane-gen-marc "$work/buyer.iso" --records 200 >/dev/null
(cd "$work" && "$OLDPWD/build/src/cli/veltrane-cli" buyer import buyer.iso -q)
xvfb-run -a -s "-screen 0 1280x900x24" bash -c "
  set -e
  cd '$work'
  export XDG_CONFIG_HOME='$work/config'  # not the user's saved window size
  '$PWD/build/src/app/veltrane' &
  app=\$!
  sleep 3
  window=\$(xdotool search --name 'Veltrane V3.2' | head -1)
  xdotool windowmove \"\$window\" 0 0 windowsize \"\$window\" 1280 900
  sleep 1
  # 现场采购数据维护 (the fourth row of the navigation bar), then its first tab
  xdotool mousemove --window \"\$window\" 70 90 click 1
  sleep 1
  xdotool mousemove --window \"\$window\" 325 62 click 1
  sleep 1
  import -window 'Veltrane V3.2' '$PWD/docs/screenshot.png'
  kill \$app
"
echo "docs/screenshot.png"
