# One shared precompiled header for every target that uses Qt.
set(AJANDA_PCH_HEADER ${CMAKE_SOURCE_DIR}/cmake/pch.h)

# ajanda_library(name SOURCES ... LIBS ...)
function(ajanda_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  ajanda_use_pch(${name})
endfunction()

# The first target builds the header; the others reuse it.
function(ajanda_use_pch target)
  get_property(owner GLOBAL PROPERTY AJANDA_PCH_OWNER)
  if(NOT owner)
    set_property(GLOBAL PROPERTY AJANDA_PCH_OWNER ${target})
    target_precompile_headers(${target} PRIVATE ${AJANDA_PCH_HEADER})
  else()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

# ajanda_subsystem(name LIBS ...): a static library of every .cpp in the
# calling folder (sub-folders included), so new files need no CMake edit.
function(ajanda_subsystem name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  ajanda_library(${name} SOURCES ${srcs} LIBS ${A_LIBS})
endfunction()
