# Run by the install script: writes the desktop entry with the program's path where this install
# puts it, so that the entry starts the program whatever prefix `cmake --install --prefix` or a
# package gives (DESTDIR stages the file but is no part of the path written into it). Expects
# KESTREL_DESKTOP_TEMPLATE, KESTREL_DESKTOP_NAME, KESTREL_BINDIR and KESTREL_DATADIR.
set(program "${KESTREL_BINDIR}/kestrelwatch")
if(NOT IS_ABSOLUTE "${program}")
  set(program "${CMAKE_INSTALL_PREFIX}/${program}")
endif()
if(program MATCHES "[\n\r]")
  message(FATAL_ERROR "a desktop entry cannot name a program path with a line break: ${program}")
endif()
# The Exec key's own quoting: an argument with a reserved character goes in double quotes, with
# ", `, $ and \ escaped; % is doubled as it starts a field code. Both keys are strings, whose
# backslashes are escaped once more.
set(exec "${program}")
if(exec MATCHES "[] \t\"'\\\\<>~|&;$*?#()`[]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" KESTREL_EXEC "${exec}")
string(REPLACE "\\" "\\\\" KESTREL_TRY_EXEC "${program}")

set(folder "${KESTREL_DATADIR}/applications")
if(NOT IS_ABSOLUTE "${folder}")
  set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
endif()
set(entry "$ENV{DESTDIR}${folder}/${KESTREL_DESKTOP_NAME}")
message(STATUS "Installing: ${entry}")
configure_file("${KESTREL_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
