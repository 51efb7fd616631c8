# Every symbol that Halvorin draws: its name, and what is built into the program for it. That is a Bootstrap icon,
# mirrored after a colon, or where none of them reads right at the sizes we use, a drawing of our own in symbols/.
set(symbols
    arrow.down                          arrow-down
    bell                                bell
    checkmark                           check-lg
    checkmark.circle                    check-circle
    checkmark.circle.fill               check-circle-fill
    chevron.down                        chevron-down
    chevron.left                        chevron-left
    chevron.right                       chevron-right
    chevron.up                          chevron-up
    chevron.up.chevron.down             chevron-expand
    circle.dotted                       symbols/circle.dotted.svg
    clock                               clock
    cursorarrow                         cursor:mirrored
    cursorarrow.rays                    symbols/cursorarrow.rays.svg
    display                             display
    envelope                            envelope
    exclamationmark.shield              shield-exclamation
    exclamationmark.triangle            exclamation-triangle
    exclamationmark.triangle.fill       exclamation-triangle-fill
    externaldrive                       hdd
    folder                              folder2
    gearshape                           gear
    globe                               symbols/globe.svg
    info.circle                         info-circle
    keyboard                            symbols/keyboard.svg
    line.3.horizontal.decrease.circle   filter-circle
    lock                                lock
    magnifyingglass                     search
    mic                                 mic
    moon.zzz                            symbols/moon.zzz.svg
    power                               power
    rectangle.on.rectangle              symbols/rectangle.on.rectangle.svg
    square.and.arrow.up                 box-arrow-up
    video                               camera-video
    xmark                               x-lg
    xmark.circle.fill                   x-circle-fill
)

find_path(BOOTSTRAP_ICONS chevron-right.svg PATH_SUFFIXES share/bootstrap-icons/svg REQUIRED)
set(drawings "")
while(symbols)
    list(POP_FRONT symbols name icon)
    string(REPLACE ":mirrored" "" file ${icon})
    if(file MATCHES "^symbols/")
        file(READ ${CMAKE_CURRENT_LIST_DIR}/${file} svg)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${file})
    else()
        file(READ ${BOOTSTRAP_ICONS}/${file}.svg svg)
    endif()
    if(NOT file STREQUAL icon)
        string(REPLACE "<path" "<path transform='scale(-1 1)'" svg "${svg}")
    endif()
    string(APPEND drawings "{\"${name}\", R\"svg(${svg})svg\"},\n")
endwhile()
file(CONFIGURE OUTPUT generated/SymbolDrawings.inc CONTENT "@drawings@" @ONLY)
