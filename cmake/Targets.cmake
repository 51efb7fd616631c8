# A folder is a target: every source file in it belongs to it.

# Designated initialisers leave members at their defaults on purpose.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
add_compile_definitions(QT_NO_KEYWORDS QT_DISABLE_DEPRECATED_BEFORE=0x060400)

# GCC takes a source file that a unity build includes for a header, and warns of its anonymous namespace.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
endif()

if(HALVORIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

if(HALVORIN_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# _halvorin_target(<target> [MOC] [WIDGETS] [LINKS <library>...] [HEADERS <header to precompile>...])
function(_halvorin_target target)
    cmake_parse_arguments(arg "MOC;WIDGETS" "" "LINKS;HEADERS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
    target_sources(${target} PRIVATE ${sources})
    target_link_libraries(${target} PUBLIC ${arg_LINKS})
    set_target_properties(${target} PROPERTIES AUTOMOC ${arg_MOC})
    if(arg_WIDGETS)
        target_link_libraries(${target} PUBLIC Qt6::Widgets)
        list(APPEND arg_HEADERS <QApplication> <QPainter> <QPainterPath> <QWidget>)
    endif()
    # A unity build parses each header only once or twice per folder anyway.
    if(NOT CMAKE_UNITY_BUILD)
        target_precompile_headers(${target} PRIVATE
            <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QObject> <QSet> <QString> <QStringList>
            <QTimeZone> <QUrl> <algorithm> <chrono> <functional> <map> <memory> <mutex> <optional> <ranges> <set>
            <variant> <vector> ${arg_HEADERS})
    endif()
endfunction()

# halvorin_library(<name> ...) makes the current folder the library halvorin::<name>.
function(halvorin_library name)
    add_library(halvorin_${name} STATIC)
    add_library(halvorin::${name} ALIAS halvorin_${name})
    _halvorin_target(halvorin_${name} ${ARGN})
endfunction()

# halvorin_beside_unseen_text(<executable target>) puts the module that finishes PDF documents beside a program that
# makes them outside the bundle.
function(halvorin_beside_unseen_text target)
    add_dependencies(${target} halvorin_unseen_text)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:halvorin_unseen_text>
            $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_NAME:halvorin_unseen_text>
        VERBATIM)
endfunction()

# halvorin_tests(<name> ...) makes the current folder the test program <name>_tests.
function(halvorin_tests name)
    add_executable(${name}_tests)
    _halvorin_target(${name}_tests ${ARGN} HEADERS <gmock/gmock.h> <gtest/gtest.h>)
    if("WIDGETS" IN_LIST ARGN)
        target_link_libraries(${name}_tests PRIVATE halvorin::widget_test_support)
        halvorin_beside_unseen_text(${name}_tests)
    else()
        target_link_libraries(${name}_tests PRIVATE halvorin::test_support)
    endif()
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()

# halvorin_embedded_file(<target> <file> <header> <identifier>) makes the interface library <target>, whose users
# include <header> to find the bytes of <file> as the array <identifier>, written anew whenever the file changes.
function(halvorin_embedded_file target file header identifier)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${header})
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DNAME=${identifier}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
        DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
        VERBATIM)
    add_custom_target(${target}_header DEPENDS ${output})
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/embedded)
    add_dependencies(${target} ${target}_header)
endfunction()
