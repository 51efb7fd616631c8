# cmake -DINPUT=<file> -DOUTPUT=<header> -DNAME=<identifier> -P EmbedFile.cmake writes a header that holds the bytes of
# a file as an array, so that a constant file of the sources is built into a program rather than read at run time.
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new" "#pragma once\n\n// The bytes of ${source}, written by the build.\n\n#include <array>\n\n"
    "inline constexpr std::array<unsigned char, ${size}> ${NAME} = {${bytes}};\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
