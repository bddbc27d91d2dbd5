# Writes the assembler file that places the frame JPEGs inside the program, and the C++ table that
# lists them, Image1 first.
#   embed_frames(<out_dir> <frame files...>) sets EMBEDDED_FRAME_SOURCES in the caller's scope.
function(embed_frames out_dir)
  set(files ${ARGN})
  set(asm "")
  set(decls "")
  set(entries "")
  if(WIN32)
    string(APPEND asm "    .section .rdata,\"dr\"\n")
  else()
    string(APPEND asm "    .section .rodata\n")
  endif()
  set(i 0)
  foreach(file IN LISTS files)
    string(APPEND asm "    .balign 16\n    .globl h8_frame_${i}_begin\n    .globl h8_frame_${i}_end\n")
    string(APPEND asm "h8_frame_${i}_begin:\n    .incbin \"${file}\"\nh8_frame_${i}_end:\n")
    string(APPEND decls "extern const std::byte h8_frame_${i}_begin[];\nextern const std::byte h8_frame_${i}_end[];\n")
    string(APPEND entries "    {h8_frame_${i}_begin, static_cast<std::size_t>(h8_frame_${i}_end - h8_frame_${i}_begin)},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  if(NOT WIN32)
    string(APPEND asm "    .section .note.GNU-stack,\"\",@progbits\n")
  endif()
  file(CONFIGURE OUTPUT ${out_dir}/EmbeddedFrames.S CONTENT "${asm}")
  file(CONFIGURE OUTPUT ${out_dir}/EmbeddedFrames.cpp CONTENT
"// Made by the build from viewer/assets: the frames the program carries.
#include \"Form1Description.h\"

extern \"C\" {
${decls}}

namespace viewer {
namespace {
const std::span<const std::byte> frameTable[] = {
${entries}};
}  // namespace

std::span<const std::span<const std::byte>> embeddedFrames() { return frameTable; }

}  // namespace viewer
")
  set_source_files_properties(${out_dir}/EmbeddedFrames.S PROPERTIES OBJECT_DEPENDS "${files}")
  set(EMBEDDED_FRAME_SOURCES ${out_dir}/EmbeddedFrames.S ${out_dir}/EmbeddedFrames.cpp PARENT_SCOPE)
endfunction()
