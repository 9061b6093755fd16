# The directory index the build generated matches the shipped content.
add_test(NAME indexgen_shipped_content
         COMMAND indexgen --check ${CMAKE_SOURCE_DIR}/GameResources ${WW_DIRECTORY_INDEX})
