# Lays out Halvorin.app around the executable, with the settings that a build may choose.

set(HALVORIN_BUILD_NUMBER 1 CACHE STRING "The build number, which rises with every release")
set(HALVORIN_CATALOG_URL "" CACHE STRING "The https address of newer AI catalogues; without one, none is downloaded")
set(HALVORIN_UPDATE_FEED_URL "" CACHE STRING "The https address of the update feed; without one, updating is off")
set(HALVORIN_UPDATE_PUBLIC_KEY "" CACHE STRING "The Ed25519 key, in base64, against which updates are checked")
set(HALVORIN_FEEDBACK_ADDRESS "feedback@halvorin.example" CACHE STRING "The mail address to which feedback goes")

set(HALVORIN_BUNDLE ${PROJECT_BINARY_DIR}/Halvorin.app)

# halvorin_bundle(<executable target> RESOURCES <file>...)
function(halvorin_bundle target)
    cmake_parse_arguments(arg "" "" RESOURCES ${ARGN})
    set(contents ${HALVORIN_BUNDLE}/Contents)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${contents}/MacOS)

    foreach(setting HALVORIN_CATALOG_URL HALVORIN_UPDATE_FEED_URL HALVORIN_FEEDBACK_ADDRESS)
        string(REPLACE "&" "&amp;" ${setting} "${${setting}}")
        string(REPLACE "<" "&lt;" ${setting} "${${setting}}")
    endforeach()
    configure_file(${PROJECT_SOURCE_DIR}/resources/Info.plist.in ${contents}/Info.plist @ONLY)

    foreach(resource ${arg_RESOURCES})
        cmake_path(GET resource FILENAME name)
        add_custom_command(OUTPUT ${contents}/Resources/${name}
            COMMAND ${CMAKE_COMMAND} -E copy ${resource} ${contents}/Resources/${name}
            DEPENDS ${resource}
            COMMENT "Putting ${name} into the bundle"
            VERBATIM)
        target_sources(${target} PRIVATE ${contents}/Resources/${name})
    endforeach()
endfunction()
