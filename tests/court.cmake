# Checks of the court area beyond the unit tests: the picture maker draws the same pictures every
# time, and (with RIMBLAZE_FUZZ, clang only) the libFuzzer target of the picture reader.
if(TARGET picture_maker)
  add_test(NAME pictures_are_repeatable
    COMMAND sh -c "mkdir -p repeat && \"$1\" repeat && cmp repeat/court.scn court.scn && cmp repeat/dunk.scn dunk.scn"
            sh $<TARGET_FILE:picture_maker>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

option(RIMBLAZE_FUZZ "Build the libFuzzer target of the picture reader (clang, see .ci/fuzz.sh)" OFF)
if(RIMBLAZE_FUZZ)
  add_executable(fuzz_picture ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_picture.cpp)
  target_compile_options(fuzz_picture PRIVATE ${RIMBLAZE_WARNINGS} -fsanitize=fuzzer,address)
  target_link_options(fuzz_picture PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(fuzz_picture PRIVATE rimblaze_game)
  set_target_properties(fuzz_picture PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
