# Signs the AI catalogue. The target halvorin_catalog leaves in HALVORIN_CATALOG_DIR:
#   ai-catalog.json, ai-catalog.sig   for the bundle's Resources (also listed in HALVORIN_CATALOG_FILES)
#   CatalogPublicKey.inc              the public half of the key, as a string literal

set(HALVORIN_CATALOG_KEY "" CACHE FILEPATH
    "The private key that signs the AI catalogue (see halvorin-sign); without one, the build makes its own")

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/sign)

set(HALVORIN_CATALOG_DIR ${PROJECT_BINARY_DIR}/catalog)
set(HALVORIN_CATALOG_FILES ${HALVORIN_CATALOG_DIR}/ai-catalog.json ${HALVORIN_CATALOG_DIR}/ai-catalog.sig)

block(SCOPE_FOR VARIABLES)
    file(MAKE_DIRECTORY ${HALVORIN_CATALOG_DIR})
    set(source ${PROJECT_SOURCE_DIR}/resources/ai-catalog.json)
    set(publicKey ${HALVORIN_CATALOG_DIR}/CatalogPublicKey.inc)

    set(key ${HALVORIN_CATALOG_KEY})
    if(NOT key)
        set(key ${HALVORIN_CATALOG_DIR}/generated.key)
        add_custom_command(OUTPUT ${key}
            COMMAND ${CMAKE_COMMAND} -E rm -f ${key}
            COMMAND halvorin-sign new ${key}
            COMMENT "Making a key for the AI catalogue"
            VERBATIM)
    endif()

    add_custom_command(OUTPUT ${HALVORIN_CATALOG_FILES} ${publicKey}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ai-catalog.json
        COMMAND halvorin-sign sign ${key} ai-catalog.json ai-catalog.sig
        COMMAND halvorin-sign public ${key} > public.key
        COMMAND sed "s/.*/\"&\"/" public.key > ${publicKey}
        DEPENDS ${source} ${key}
        WORKING_DIRECTORY ${HALVORIN_CATALOG_DIR}
        COMMENT "Signing the AI catalogue"
        VERBATIM)
    add_custom_target(halvorin_catalog DEPENDS ${HALVORIN_CATALOG_FILES} ${publicKey})
endblock()
