#!/usr/bin/env bash
# Installs what is missing, builds the program alone, installs it into the user's own program folder
# (cmake --install) and starts the program there. The folder (default ~/.local/share/krv) lies
# outside the build tree: the executable, its browser engine library and the shipped report
# projects are refreshed on every run, the guest database control.orac is created only when
# absent, and neither it nor krv.ini is ever touched again.
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
  echo "run.sh: start it as your desktop user, not as root; only the package install uses sudo." >&2
  exit 1
fi
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${XDG_DATA_HOME:-$HOME/.local/share}/krv
"$root/scripts/install_packages.sh"
"$root/scripts/build.sh" KRV
cmake --install "${KRV_BUILD_DIR:-$root/build}" --prefix "$folder" >/dev/null
cd "$folder"
exec ./KRV
