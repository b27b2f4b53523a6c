# The corpus of sessions: generated one- and two-player sessions over every setting and both screens,
# each played headless and its trace, output, sound, name files and captures compared with the kept
# fixtures in tests/corpus/sessions. It pins the game far beyond the golden sessions; remaking it is
# tests/corpus/remake.sh, and a commit that runs it says why. Read by the Windows build's suite too.
add_executable(corpus_maker ${RIMBLAZE_TESTS_DIR}/corpus/corpus_maker.cpp)
target_compile_options(corpus_maker PRIVATE ${RIMBLAZE_WARNINGS})

file(GLOB RIMBLAZE_CORPUS_SCRIPTS CONFIGURE_DEPENDS ${RIMBLAZE_TESTS_DIR}/corpus/sessions/*.script)
list(SORT RIMBLAZE_CORPUS_SCRIPTS)
# A few sessions a check, so that ctest spreads them over the cores and a failure names a small group.
set(RIMBLAZE_CORPUS_SHARD 12)
set(shard)
set(shard_number 0)
list(LENGTH RIMBLAZE_CORPUS_SCRIPTS corpus_count)
set(corpus_index 0)
foreach(script ${RIMBLAZE_CORPUS_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  list(APPEND shard ${name})
  math(EXPR corpus_index "${corpus_index} + 1")
  list(LENGTH shard shard_length)
  if(shard_length EQUAL RIMBLAZE_CORPUS_SHARD OR corpus_index EQUAL corpus_count)
    math(EXPR shard_number "${shard_number} + 1")
    add_test(NAME corpus_${shard_number}
      COMMAND ${RIMBLAZE_TESTS_DIR}/corpus/check_corpus.sh ${RIMBLAZE_GAME} ${CMAKE_BINARY_DIR}
              ${CMAKE_BINARY_DIR}/artifacts/corpus ${shard})
    set_tests_properties(corpus_${shard_number} PROPERTIES LABELS "${RIMBLAZE_GOLDEN_LABELS};corpus" TIMEOUT 300)
    set(shard)
  endif()
endforeach()
set_target_properties(corpus_maker PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
