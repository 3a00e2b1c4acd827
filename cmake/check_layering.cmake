# The layering test: every #include in src/ stays in its own room or goes
# down to a room on a lower floor, and only the system room includes the
# operating system's headers. Run as
#   cmake -DSOURCE=src -DROOMS="base;console;...;app" -P check_layering.cmake
# where ROOMS lists the floors from the bottom, rooms on one floor joined by
# "|". Every broken rule is listed, then the script fails.

set(QUORVELD_OS_HEADERS
    "sys/.*" "linux/.*" "unistd\\.h" "fcntl\\.h" "signal\\.h" "time\\.h" "termios\\.h"
    "pty\\.h" "spawn\\.h" "dirent\\.h" "poll\\.h" "pthread\\.h" "windows\\.h" "shellapi\\.h"
    "io\\.h" "winbase\\.h")

# The floor of each room, as floor_<room>.
set(floor 0)
foreach(rooms_of_floor IN LISTS ROOMS)
  string(REPLACE "|" ";" rooms_here "${rooms_of_floor}")
  foreach(room IN LISTS rooms_here)
    set(floor_${room} ${floor})
  endforeach()
  math(EXPR floor "${floor} + 1")
endforeach()

get_filename_component(SOURCE "${SOURCE}" ABSOLUTE)
set(broken "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE}" "${SOURCE}/*.h" "${SOURCE}/*.cc")
foreach(source IN LISTS sources)
  string(REGEX REPLACE "/.*" "" room "${source}")
  if(NOT DEFINED floor_${room})
    list(APPEND broken "${source}: the room ${room} is not in the declared order")
    continue()
  endif()
  file(STRINGS "${SOURCE}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
    if(line MATCHES "include[ \t]*\"")
      string(REGEX REPLACE "/.*" "" included_room "${header}")
      if(header STREQUAL included_room)
        list(APPEND broken "${source}: includes \"${header}\", which is in no room")
      elseif(NOT DEFINED floor_${included_room})
        list(APPEND broken "${source}: includes \"${header}\" from the undeclared room ${included_room}")
      elseif(NOT included_room STREQUAL room AND
             NOT floor_${included_room} LESS floor_${room})
        list(APPEND broken "${source}: includes \"${header}\", which is not on a floor below ${room}")
      endif()
    elseif(NOT room STREQUAL "system")
      foreach(os_header IN LISTS QUORVELD_OS_HEADERS)
        if(header MATCHES "^${os_header}$")
          list(APPEND broken "${source}: includes <${header}>, but only system/ reaches the operating system")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n" lines)
  message(FATAL_ERROR "the layering is broken:\n${lines}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of src/ keep to the layering")
