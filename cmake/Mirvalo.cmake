# Shared build settings: wxWidgets as a system dependency, our warnings, and the
# helpers that put the template set beside an executable.

find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview propgrid aui adv html xml core base)

add_library(mirvalo_wx INTERFACE)
target_include_directories(mirvalo_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(mirvalo_wx INTERFACE ${wxWidgets_DEFINITIONS})
separate_arguments(_mirvalo_wx_cxx_flags UNIX_COMMAND "${wxWidgets_CXX_FLAGS}")
list(FILTER _mirvalo_wx_cxx_flags EXCLUDE REGEX "^-I")
target_compile_options(mirvalo_wx INTERFACE ${_mirvalo_wx_cxx_flags})
target_link_libraries(mirvalo_wx INTERFACE ${wxWidgets_LIBRARIES})

add_library(mirvalo_warnings INTERFACE)
target_compile_options(mirvalo_warnings INTERFACE -Wall -Wextra -Wpedantic)

# mirvalo_add_library(NAME DIRS...): one static library from the sources of its folders.
function(mirvalo_add_library name)
  set(_sources)
  foreach(_dir IN LISTS ARGN)
    file(GLOB _found CONFIGURE_DEPENDS "${_dir}/*.cpp")
    list(APPEND _sources ${_found})
  endforeach()
  if(NOT _sources)
    # A layer whose sources are still to come: an empty interface keeps its users linking.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE mirvalo_wx)
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC mirvalo_wx PRIVATE mirvalo_warnings)
endfunction()

set(MIRVALO_TEMPLATE_DIR "${CMAKE_SOURCE_DIR}/generator_html")
set(MIRVALO_JQUERY "/usr/share/javascript/jquery/jquery.min.js" CACHE FILEPATH
    "The script library copied into the template set")

# mirvalo_copy_templates(TARGET): after each build of TARGET, the template set and the
# script library stand in generator_html/ beside its executable.
function(mirvalo_copy_templates target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${MIRVALO_TEMPLATE_DIR}"
            "$<TARGET_FILE_DIR:${target}>/generator_html"
    COMMAND ${CMAKE_COMMAND} -E copy "${MIRVALO_JQUERY}"
            "$<TARGET_FILE_DIR:${target}>/generator_html/jquery.min.js"
    VERBATIM)
endfunction()
