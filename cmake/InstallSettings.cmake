# The installer's settings file, HKEY_LOCAL_MACHINE.ini: what the setup program writes below the settings
# key, the program folder (PKpath) and the price source (PKrmdo). Both follow the prefix the build is
# installed to, which is known only when the install runs (cmake --install <build> --prefix <P>), so the
# install rules run feedsuite_install_settings() at install time (install(CODE) in cmake/Package.cmake):
#
#   prefix /usr      /etc/xdg/feedsuite/HKEY_LOCAL_MACHINE.ini, PKpath=/usr/share/feedsuite
#   any other <P>    <P>/etc/xdg/feedsuite/HKEY_LOCAL_MACHINE.ini, PKpath=<P>/share/feedsuite
#
# The folder is the programs' read fallback for the local-machine settings ($FEEDSUITE_SYSTEM_CONFIG_DIR,
# default /etc/xdg/feedsuite). A relative prefix counts from the folder the install runs in, as for every
# other install rule.

# <out> := the prefix made absolute, without a trailing "/" ("/" stays "/").
function(feedsuite_install_prefix out prefix)
  cmake_path(ABSOLUTE_PATH prefix NORMALIZE)
  string(REGEX REPLACE "(.)/+$" "\\1" prefix "${prefix}")
  set(${out} "${prefix}" PARENT_SCOPE)
endfunction()

# <out> := the settings folder of an install below <prefix>.
function(feedsuite_install_settings_folder out prefix)
  feedsuite_install_prefix(prefix "${prefix}")
  if(prefix STREQUAL "/usr" OR prefix STREQUAL "/")
    set(${out} "/etc/xdg/feedsuite" PARENT_SCOPE)
  else()
    set(${out} "${prefix}/etc/xdg/feedsuite" PARENT_SCOPE)
  endif()
endfunction()

# Install time: writes the settings file for CMAKE_INSTALL_PREFIX into a folder of its own below <stage>
# and installs it (DESTDIR, the install manifest and the "-- Installing" lines as for any other file).
function(feedsuite_install_settings stage)
  feedsuite_install_prefix(prefix "${CMAKE_INSTALL_PREFIX}")
  feedsuite_install_settings_folder(folder "${prefix}")
  if(prefix STREQUAL "/")
    set(prefix "")
  endif()
  string(MD5 tag "${prefix}")
  set(file "${stage}/${tag}/HKEY_LOCAL_MACHINE.ini")
  file(WRITE "${file}" "[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=${prefix}/share/feedsuite\nPKrmdo=1\n")
  file(INSTALL "${file}" DESTINATION "${folder}"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
