# The long soak of whole matches with random keys: many more matches than the ordinary run plays.
# CI runs it under the sanitizers (ctest -L soak in a RIMBLAZE_SANITIZE build).
add_test(NAME match_soak COMMAND rimblaze_tests --gtest_filter=Soak.*)
set_tests_properties(match_soak PROPERTIES
  LABELS soak
  TIMEOUT 600
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  ENVIRONMENT "RIMBLAZE_SOAK_MATCHES=200;RIMBLAZE_ARTIFACTS=${CMAKE_BINARY_DIR}/artifacts/soak")
