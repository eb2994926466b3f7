#!/usr/bin/env bash
# Installs what is missing, builds what the install needs and makes the Debian package of both programs,
# dist/feedsuite_<version>_<arch>.deb, with CPack from the same install rules as the run command (prefix
# /usr: programs in /usr/bin, the program folder in /usr/share/feedsuite, the installer's settings in
# /etc/xdg/feedsuite). JOBS sets the parallel build jobs (default: all processors).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/scripts/build_env.sh"
interruptible "$@"
cd "$here"
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-$here/build}"
JOBS="${JOBS:-$(nproc)}"
# The run and test commands' configuration with another prefix, which only the install rules read: what
# they built is not built again. Past a warning that the tree's own compiler does not give, as the run
# command builds.
build_past_warnings "$BUILD_DIR" feedsuite_install_parts "the programs and their data for the package" \
                    -DCMAKE_INSTALL_PREFIX=/usr

staging="$BUILD_DIR/cpack"
rm -rf "$staging"
echo "package: making the Debian package with CPack"
make_package() {
  cd "$BUILD_DIR" && cpack -G DEB -B "$staging" >/dev/null
}
in_own_group package make_package
mkdir -p dist
shopt -s nullglob
packages=("$staging"/feedsuite_*.deb)
if [ ${#packages[@]} -ne 1 ]; then
  echo "package: CPack made ${#packages[@]} packages in $staging, expected one" >&2
  exit 1
fi
cp "${packages[0]}" dist/
echo "package: dist/$(basename "${packages[0]}")"
