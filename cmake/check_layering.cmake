# The layering test: every #include in src/ stays in its own room or goes
# down to a room on a lower floor that its file's target links, no include
# climbs out of its folder with "..", and outside the system room a file
# includes no header but the C++ standard library's (and the few named
# below). Run as
#   cmake -DSOURCE=src -DROOMS="base;console;...;app" [-DLINKS=room_links.cmake]
#         -P check_layering.cmake
# where ROOMS lists the floors from the bottom, rooms on one floor joined by
# "|", and LINKS is the file the build writes of what each file it builds
# (QUORVELD_FILE_LINKS_<file>) and each room's library, for its headers
# (QUORVELD_LINKS_<room>), links. Every broken rule is listed, then the
# script fails.

cmake_minimum_required(VERSION 3.25)

# The headers of the C++20 standard library.
set(QUORVELD_STANDARD_HEADERS
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
    chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
    coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
    cwctype deque exception execution filesystem format forward_list fstream functional future
    initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
    regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
    stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
    type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
    version)
# Beside them, a room may include the headers it is named with here: the
# compiler's vector instructions for the scanner's byte masks, and the two
# libraries the preview draws with.
set(QUORVELD_ROOM_HEADERS_input emmintrin.h immintrin.h arm_neon.h)
set(QUORVELD_ROOM_HEADERS_preview gd.h ansilove.h)

# The floor of each room, as floor_<room>.
set(floor 0)
foreach(rooms_of_floor IN LISTS ROOMS)
  string(REPLACE "|" ";" rooms_here "${rooms_of_floor}")
  foreach(room IN LISTS rooms_here)
    set(floor_${room} ${floor})
  endforeach()
  math(EXPR floor "${floor} + 1")
endforeach()

if(LINKS)
  include("${LINKS}")
endif()

# The rooms that `file` of `room` may include besides its own: those its
# target links (a header's, those its room's library links), and what they
# link in turn. Empty when LINKS does not say (a file this build leaves out,
# such as another system's); `known` tells which.
function(reachable_rooms file room out known)
  if(DEFINED QUORVELD_FILE_LINKS_${file})
    set(pending ${QUORVELD_FILE_LINKS_${file}})
  elseif(file MATCHES "\\.h$" AND DEFINED QUORVELD_LINKS_${room})
    set(pending ${QUORVELD_LINKS_${room}})
  else()
    set(${out} "" PARENT_SCOPE)
    set(${known} FALSE PARENT_SCOPE)
    return()
  endif()
  set(reached "")
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST reached)
      list(APPEND reached ${next})
      list(APPEND pending ${QUORVELD_LINKS_${next}})
    endif()
  endwhile()
  set(${out} "${reached}" PARENT_SCOPE)
  set(${known} TRUE PARENT_SCOPE)
endfunction()

get_filename_component(SOURCE "${SOURCE}" ABSOLUTE)
set(broken "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE}" "${SOURCE}/*.h" "${SOURCE}/*.cc")
foreach(source IN LISTS sources)
  string(REGEX REPLACE "/.*" "" room "${source}")
  if(NOT DEFINED floor_${room})
    list(APPEND broken "${source}: the room ${room} is not in the declared order")
    continue()
  endif()
  reachable_rooms("${source}" ${room} linked links_known)
  file(STRINGS "${SOURCE}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
    if(header MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND broken "${source}: includes \"${header}\", whose \"..\" leaves the folder it names")
    elseif(line MATCHES "include[ \t]*\"")
      string(REGEX REPLACE "/.*" "" included_room "${header}")
      if(header STREQUAL included_room)
        list(APPEND broken "${source}: includes \"${header}\", which is in no room")
      elseif(NOT DEFINED floor_${included_room})
        list(APPEND broken "${source}: includes \"${header}\" from the undeclared room ${included_room}")
      elseif(included_room STREQUAL room)
      elseif(NOT floor_${included_room} LESS floor_${room})
        list(APPEND broken "${source}: includes \"${header}\", which is not on a floor below ${room}")
      elseif(links_known AND NOT included_room IN_LIST linked)
        list(APPEND broken "${source}: includes \"${header}\", but its target does not link the room ${included_room}")
      endif()
    elseif(NOT room STREQUAL "system" AND NOT header IN_LIST QUORVELD_STANDARD_HEADERS AND
           NOT header IN_LIST QUORVELD_ROOM_HEADERS_${room})
      list(APPEND broken "${source}: includes <${header}>, which is no C++ standard header: only system/ reaches the operating system")
    endif()
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n" lines)
  message(FATAL_ERROR "the layering is broken:\n${lines}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of src/ keep to the layering")
