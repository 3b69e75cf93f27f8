# Run by CPack on the staged Debian package: Debian keeps games in /usr/games, so the program
# moves there and the desktop entry is written again for its new place. The assets stay in
# /usr/share, where the program finds them from either folder.
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
file(MAKE_DIRECTORY "${staged}/usr/games")
file(RENAME "${staged}/usr/bin/kestrelwatch" "${staged}/usr/games/kestrelwatch")
file(GLOB left "${staged}/usr/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/usr/bin")
endif()
set(ENV{DESTDIR} "${staged}")
set(CMAKE_INSTALL_PREFIX /usr)
set(KESTREL_BINDIR games)
set(KESTREL_DATADIR "${CPACK_KESTREL_DATADIR}")
set(KESTREL_DESKTOP_TEMPLATE "${CPACK_KESTREL_DESKTOP_TEMPLATE}")
set(KESTREL_DESKTOP_NAME "${CPACK_KESTREL_DESKTOP_NAME}")
include("${CMAKE_CURRENT_LIST_DIR}/install_desktop_entry.cmake")
