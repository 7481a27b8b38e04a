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

# Warnings are errors where the build must stay free of them (scripts/test and CI turn it on).
option(MIRVALO_WERROR "Treat compiler warnings as errors" OFF)
if(MIRVALO_WERROR)
  target_compile_options(mirvalo_warnings INTERFACE -Werror)
endif()

# mirvalo_add_library(NAME DIRS...): one static library from the sources of its folders. A
# folder that is missing or holds no source stops the configuration, so that a misnamed
# folder is not left out unnoticed. Includes are written from the project's root
# ("model/Project.h"), also when the project is a sub-project of another.
function(mirvalo_add_library name)
  set(_sources)
  foreach(_dir IN LISTS ARGN)
    file(GLOB _found CONFIGURE_DEPENDS "${_dir}/*.cpp")
    if(NOT _found)
      message(FATAL_ERROR "mirvalo_add_library(${name}): no *.cpp in ${_dir}")
    endif()
    list(APPEND _sources ${_found})
  endforeach()
  if(NOT _sources)
    message(FATAL_ERROR "mirvalo_add_library(${name}): no source folder given")
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC mirvalo_wx PRIVATE mirvalo_warnings)
endfunction()

# A global property, so that mirvalo_copy_templates also works where Mirvalo is a sub-project.
set_property(GLOBAL PROPERTY MIRVALO_TEMPLATE_DIR "${PROJECT_SOURCE_DIR}/generator_html")
set(MIRVALO_JQUERY "/usr/share/javascript/jquery/jquery.min.js" CACHE FILEPATH
    "The script library copied into the template set")

# mirvalo_copy_templates(TARGET): after each build of TARGET, the template set and the
# script library stand in generator_html/ beside its executable.
function(mirvalo_copy_templates target)
  get_property(_templates GLOBAL PROPERTY MIRVALO_TEMPLATE_DIR)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${_templates}"
            "$<TARGET_FILE_DIR:${target}>/generator_html"
    COMMAND ${CMAKE_COMMAND} -E copy "${MIRVALO_JQUERY}"
            "$<TARGET_FILE_DIR:${target}>/generator_html/jquery.min.js"
    VERBATIM)
endfunction()
