# vorlind_psf_font(OUT_VAR FONT_FILE NAMESPACE NAME HEIGHT): converts a PSF console font
# at build time into an object library defining
#   const gfx::BitmapFont<HEIGHT> NAMESPACE::NAME;   (platform/gfx/bitmap_font.h)
# and stores the library's name in OUT_VAR: target_link_libraries(<target> PRIVATE ${OUT_VAR}).
# An object library, because a generated source can only join targets of the folder
# that generates it. Include this file from any folder (platform/ precedes drivers/).
include_guard(GLOBAL)

function(vorlind_psf_font out_var font_file namespace name height)
  if(NOT EXISTS ${font_file})
    message(FATAL_ERROR "Console font ${font_file} is missing (Debian console-setup-linux).")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${namespace}_${name}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
    COMMAND vorlind_psf2cpp ${font_file} ${out} ${namespace} ${name} ${height}
    DEPENDS vorlind_psf2cpp ${font_file}
    COMMENT "Converting ${font_file} to ${namespace}::${name}"
    VERBATIM)
  set(lib vorlind_font_${namespace}_${name})
  add_library(${lib} OBJECT ${out})
  target_link_libraries(${lib} PRIVATE vorlind_options)
  set(${out_var} ${lib} PARENT_SCOPE)
endfunction()
