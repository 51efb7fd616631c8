# Every symbol that Halvorin draws: its name, and the Bootstrap icon that is built into the program for it.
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
    circle.dotted                       dash-circle-dotted
    clock                               clock
    cursorarrow                         cursor:mirrored
    cursorarrow.rays                    cursor-fill:mirrored
    display                             display
    envelope                            envelope
    exclamationmark.shield              shield-exclamation
    exclamationmark.triangle            exclamation-triangle
    exclamationmark.triangle.fill       exclamation-triangle-fill
    externaldrive                       hdd
    folder                              folder2
    gearshape                           gear
    globe                               globe2
    info.circle                         info-circle
    keyboard                            keyboard
    line.3.horizontal.decrease.circle   filter-circle
    lock                                lock
    magnifyingglass                     search
    mic                                 mic
    moon.zzz                            moon-stars
    power                               power
    rectangle.on.rectangle              window-stack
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
    file(READ ${BOOTSTRAP_ICONS}/${file}.svg svg)
    if(NOT file STREQUAL icon)
        string(REPLACE "<path" "<path transform='scale(-1 1)'" svg "${svg}")
    endif()
    string(APPEND drawings "{\"${name}\", R\"svg(${svg})svg\"},\n")
endwhile()
file(CONFIGURE OUTPUT generated/SymbolDrawings.inc CONTENT "@drawings@" @ONLY)
