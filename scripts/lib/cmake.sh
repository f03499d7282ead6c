# configure_shell BUILD_DIR [CMAKE_ARGS...]
# Configures the shell's CMake build in BUILD_DIR. A build folder carried along
# when the working tree was moved or copied names the old source folder in its
# cache, and CMake then stops ("… is different than …"); such a cache is
# dropped and the folder configured afresh (ccache keeps the rebuild cheap).
configure_shell() {
  local build=$1 cache=$1/CMakeCache.txt home
  shift
  if [[ -f $cache ]]; then
    home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
    if [[ $home != "$(pwd -P)/shell" ]]; then
      echo "[setup] $build was configured for ${home:-another folder}; configuring it afresh"
      rm -rf "$cache" "$build/CMakeFiles"
    fi
  fi
  cmake -S shell -B "$build" -G Ninja "$@" > /dev/null
}
