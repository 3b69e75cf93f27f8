# Installs the build into a scratch prefix and runs the installed program from elsewhere: it
# must find its assets beside itself. Run with -DBUILD=<build dir> -DPREFIX=<scratch dir>.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
  OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/kestrelwatch share/applications/kestrelwatch.desktop
    share/icons/hicolor/256x256/apps/kestrelwatch.png
    share/kestrelwatch/assets/scenes/build_list.json share/kestrelwatch/assets/scenes/Mission1.json)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/kestrelwatch.desktop" entry)
if(NOT entry MATCHES "Exec=[^\n]*/kestrelwatch\n" OR NOT entry MATCHES "Icon=kestrelwatch\n")
  message(FATAL_ERROR "the desktop entry does not start the program with its icon:\n${entry}")
endif()
# A scene that only the installed assets have proves which folder the program reads.
file(WRITE "${PREFIX}/share/kestrelwatch/assets/scenes/InstalledOnly.json" "{\"objects\": []}")
file(READ "${PREFIX}/share/kestrelwatch/assets/scenes/build_list.json" list)
string(REPLACE "\"Demo\"" "\"Demo\", \"InstalledOnly\"" list "${list}")
file(WRITE "${PREFIX}/share/kestrelwatch/assets/scenes/build_list.json" "${list}")
execute_process(COMMAND "${PREFIX}/bin/kestrelwatch" --headless --scene InstalledOnly --frames 2
    --save "${PREFIX}/progress.db"
  WORKING_DIRECTORY "${PREFIX}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE ran)
if(NOT ran EQUAL 0 OR NOT out MATCHES "Summary: scene InstalledOnly")
  message(FATAL_ERROR "the installed program did not run on its own assets (${ran}):\n${out}${err}")
endif()
