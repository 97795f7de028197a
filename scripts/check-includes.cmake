# Refuses an include that runs against the layer directions of cmake/Layers.cmake.
#
#   cmake -DSOURCE_ROOT=<folder holding src/> [-DSTAMP=<file>] -P scripts/check-includes.cmake
#
# Every .h and .cpp under SOURCE_ROOT/src/<layer>/ is read. An include names another layer when
#   - it climbs with "..": the path is resolved from the including file's folder, and the layer is
#     the src/ folder it lands in (a path that leaves src/ is refused outright), or
#   - it does not climb and is not found beside the including file: its first folder is the
#     include root it goes through ("game/GridManager.h" goes through the game's root).
# Includes of other libraries ("imgui.h", <box2d/box2d.h>) name no layer and pass. Each refusal is
# printed as "file:line: ..." and the script fails; on success it touches STAMP when given, so the
# build reruns it only when a source changes.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/Layers.cmake)

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "check-includes: pass -DSOURCE_ROOT=<folder holding src/>")
endif()
cmake_path(ABSOLUTE_PATH SOURCE_ROOT NORMALIZE OUTPUT_VARIABLE root)
cmake_path(APPEND root "src" OUTPUT_VARIABLE src)
if(NOT IS_DIRECTORY "${src}")
  message(FATAL_ERROR "check-includes: ${src} is not a folder")
endif()

# The layer of `path` (absolute, normalised) in `out`: the first folder under src/, or "" outside.
function(layer_of path out)
  cmake_path(IS_PREFIX src "${path}" NORMALIZE inside)
  set(layer "")
  if(inside)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${src}" OUTPUT_VARIABLE rel)
    string(REGEX MATCH "^[^/]+" layer "${rel}")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The line number in `out` of `match`, one of the include lines found in `content`.
function(line_of content match out)
  string(FIND "${content}" "${match}" at)
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" breaks "${before}")
  list(LENGTH breaks number)
  if(match MATCHES "^\n")
    math(EXPR number "${number} + 1")
  endif()
  math(EXPR number "${number} + 1")
  set(${out} ${number} PARENT_SCOPE)
endfunction()

set(refusals 0)
set(checked 0)
foreach(layer IN LISTS TILECHASE_LAYERS)
  file(GLOB_RECURSE files "${src}/${layer}/*.h" "${src}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    cmake_path(GET file PARENT_PATH dir)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${root}" OUTPUT_VARIABLE shown)
    file(READ "${file}" content)
    string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*[<\"][^>\"\n]+[>\"]" includes "${content}")
    foreach(include IN LISTS includes)
      string(REGEX MATCH "[<\"]([^>\"]+)[>\"]$" ignored "${include}")
      set(named "${CMAKE_MATCH_1}")
      set(target "")
      if(named MATCHES "(^|/)\\.\\.(/|$)")
        cmake_path(ABSOLUTE_PATH named BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE resolved)
        layer_of("${resolved}" target)
        if(target STREQUAL "")
          line_of("${content}" "${include}" number)
          message("${shown}:${number}: \"${named}\" leaves src/ from the ${layer} layer")
          math(EXPR refusals "${refusals} + 1")
          continue()
        endif()
      elseif(NOT EXISTS "${dir}/${named}")
        string(REGEX MATCH "^[^/]+" first "${named}")
        if("${first}" IN_LIST TILECHASE_LAYERS AND NOT "${named}" STREQUAL "${first}")
          set(target "${first}")
        endif()
      endif()
      if(target STREQUAL "" OR target STREQUAL layer OR "${target}" IN_LIST TILECHASE_LAYER_SEES_${layer})
        continue()
      endif()
      line_of("${content}" "${include}" number)
      message("${shown}:${number}: the ${layer} layer may not include the ${target} layer (\"${named}\"); "
              "the directions are in cmake/Layers.cmake")
      math(EXPR refusals "${refusals} + 1")
    endforeach()
  endforeach()
endforeach()

if(refusals GREATER 0)
  message(FATAL_ERROR "check-includes: ${refusals} include(s) against the layer directions")
endif()
if(checked EQUAL 0)
  message(FATAL_ERROR "check-includes: no sources under ${src}/<layer>/")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
