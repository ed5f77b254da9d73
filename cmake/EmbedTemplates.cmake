# Makes the program templates (templates/NAME.bas) part of the core library: a generated
# header holds each file's text as `kTemplate_NAME`, so `zepbc new` and the IDE need no
# installed data to start a program. Editing a template re-runs the configuration.
function(zepbc_embed_templates source_dir output)
  file(GLOB template_files CONFIGURE_DEPENDS ${source_dir}/*.bas)
  set(text "#pragma once\n// Generated from templates/*.bas by cmake/EmbedTemplates.cmake; do not edit.\n#include <string_view>\nnamespace zepbc::templates {\n")
  foreach(file IN LISTS template_files)
    get_filename_component(stem ${file} NAME_WE)
    file(READ ${file} content)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    string(APPEND text "inline constexpr std::string_view kTemplate_${stem} = R\"zepbc_template(${content})zepbc_template\";\n")
  endforeach()
  string(APPEND text "}  // namespace zepbc::templates\n")
  # Written through a copy so that an unchanged header keeps its time stamp.
  file(WRITE ${output}.new "${text}")
  configure_file(${output}.new ${output} COPYONLY)
endfunction()
