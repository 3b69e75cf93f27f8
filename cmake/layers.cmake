# The layers of the code, one row per library: its target, its folder (under src/, or tools/ for
# a build-time tool, or fuzz/ for the fuzz targets) and the folders it builds on. A file may
# include the headers of its own folder, of the folders its row names and of all that those
# build on, row after row; nothing else. Each library links the libraries of the folders its row
# names (kestrel_link_layers), and check_layers.cmake holds every quoted include of src/, tools/
# and fuzz/ to the same rows, so the link graph and the check cannot drift apart.
set(kestrel_layers
  # target                  folder                      builds on
  "kestrel_engine           platform/engine/core"
  "kestrel_store            platform/engine/store       platform/engine/core"
  "kestrel_physics          platform/engine/physics     platform/engine/core"
  "kestrel_navigation       platform/engine/navigation  platform/engine/physics"
  "kestrel_animation        platform/engine/animation   platform/engine/core"
  "kestrel_audio            platform/engine/audio       platform/engine/core"
  "kestrel_ui               platform/engine/ui          platform/engine/core"
  "kestrel_render           platform/engine/render      platform/engine/core"
  # The whole engine layer, for the layers above; it has no sources of its own.
  "kestrel_platform_engine  platform/engine             platform/engine/core
     platform/engine/store platform/engine/physics platform/engine/navigation
     platform/engine/animation platform/engine/audio platform/engine/ui platform/engine/render"
  "kestrel_sdk              platform/sdk                platform/engine/store"
  "kestrel_window           platform/window             platform/engine"
  "kestrel_framework        platform/framework          platform/engine"
  "kestrel_state            state                       platform/engine"
  "kestrel_services         services                    state platform/sdk"
  "kestrel_player           player                      platform/framework state"
  "kestrel_soldiers         soldiers                    platform/framework state"
  "kestrel_mission          mission                     services player soldiers"
  "kestrel_menu             menu                        mission"
  # The player bot reads the world as a player sees it and plays through the input snapshot.
  "kestrel_autopilot        autopilot                   platform/framework state"
  "kestrel_app              app                         mission menu autopilot platform/window"
  "kestrel_sound_synth_lib  tools/sound_synth"
  "kestrel_level_tool_lib   tools/level_tool            state"
  "kestrel_mission_tool_lib tools/mission_tool          tools/level_tool mission"
  "kestrel_nav_bake_lib     tools/nav_bake              app"
  "make_icon                tools/icon"
  # The fuzz targets call the readers they fuzz, from any layer.
  "kestrel_fuzz_support     fuzz                        app"
)

set(kestrel_layer_folders)
foreach(row IN LISTS kestrel_layers)
  string(REGEX REPLACE "[ \t\n]+" ";" row "${row}")
  list(POP_FRONT row target folder)
  list(APPEND kestrel_layer_folders ${folder})
  set(kestrel_layer_folder_${target} ${folder})
  set(kestrel_layer_target_${folder} ${target})
  set(kestrel_layer_uses_${folder} ${row})
endforeach()

# Links `target` to the libraries of the folders its row builds on; it compiles only once the
# includes have passed the check.
function(kestrel_link_layers target)
  set(folder ${kestrel_layer_folder_${target}})
  if(NOT folder)
    message(FATAL_ERROR "${target} has no row in cmake/layers.cmake")
  endif()
  set(libraries)
  foreach(used IN LISTS kestrel_layer_uses_${folder})
    list(APPEND libraries ${kestrel_layer_target_${used}})
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${libraries})
  else()
    target_link_libraries(${target} PUBLIC ${libraries})
    add_dependencies(${target} kestrel_layer_check)
  endif()
endfunction()
