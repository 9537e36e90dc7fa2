# The version records, icon and manifest of the Windows programs (resources/windows/).
#
#   tessmoor_windows_resources(<target> <resource script in resources/windows>)
#
# adds the script to the target when building for Windows and does nothing elsewhere. MinGW's
# windres embeds the manifest through the script; MSVC's linker takes it as a source and merges
# it into the manifest it writes.
function(tessmoor_windows_resources target script)
  if(NOT WIN32)
    return()
  endif()
  set(sources ${PROJECT_SOURCE_DIR}/resources/windows)
  set(generated ${PROJECT_BINARY_DIR}/resources/windows)
  configure_file(${sources}/VersionInfo.rci.in ${generated}/VersionInfo.rci @ONLY)

  set(rc ${sources}/${script})
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY INCLUDE_DIRECTORIES
    ${sources} ${generated} ${PROJECT_SOURCE_DIR}/resources/icons)
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
    ${generated}/VersionInfo.rci ${sources}/Tessmoor.manifest ${PROJECT_SOURCE_DIR}/resources/icons/Tessmoor.ico)
  if(MSVC)
    target_sources(${target} PRIVATE ${sources}/Tessmoor.manifest)
    target_link_options(${target} PRIVATE /MANIFESTUAC:NO)  # the manifest says asInvoker itself
  else()
    set_property(SOURCE ${rc} APPEND PROPERTY COMPILE_DEFINITIONS TESSMOOR_EMBED_MANIFEST)
  endif()
endfunction()
