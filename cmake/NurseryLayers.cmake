# nursery_check_game_includes(NAME MAY_INCLUDE folder... FILES file...)
# Fails (FATAL_ERROR) when one of FILES includes a header of platform/, tools/, tests/ or bench/, or
# one of game/<folder>/ with a folder not in MAY_INCLUDE: the game's libraries use only what lies
# below them. Also runs in script mode (cmake -P), which is how its own test calls it.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)  # no project sets the policies in script mode
endif()
function(nursery_check_game_includes name)
  cmake_parse_arguments(L "" "" "MAY_INCLUDE;FILES" ${ARGN})
  foreach(file ${L_FILES})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(header MATCHES "^(platform|tools|tests|bench)/")
        message(FATAL_ERROR "${file}: includes ${header}; the game reaches the hosts only through the engine's interfaces")
      endif()
      if(header MATCHES "^game/([a-z]+)/")
        set(folder ${CMAKE_MATCH_1})
        if(NOT folder IN_LIST L_MAY_INCLUDE)
          message(FATAL_ERROR "${file}: includes ${header}, but ${name} may include only game/{${L_MAY_INCLUDE}}: "
                              "game/${folder} lies above it or beside it")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# Script mode: cmake -DNAME=... -DMAY_INCLUDE=a;b -DFILES=x;y -P NurseryLayers.cmake
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED FILES)
  nursery_check_game_includes(${NAME} MAY_INCLUDE ${MAY_INCLUDE} FILES ${FILES})
endif()
