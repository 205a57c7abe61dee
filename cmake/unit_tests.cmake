# The unit tests: every *_test.cpp beside the code it tests, in one GoogleTest binary.
# Needs GoogleTest; without it the unit tests are skipped, or, when the tests were asked for
# (reversi_tests_required), configuring stops and says what to install.
if(reversi_tests_required)
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "The tests need GoogleTest and GoogleMock: install them (Debian: "
                        "libgtest-dev libgmock-dev) or configure without -DBUILD_TESTING=ON.")
  endif()
else()
  find_package(GTest QUIET)
endif()

if(GTest_FOUND)
  # CMake before 3.20 names the targets of its own GoogleTest module differently.
  if(TARGET GTest::gtest_main)
    set(reversi_gtest GTest::gtest GTest::gtest_main)
  else()
    set(reversi_gtest GTest::GTest GTest::Main)
  endif()
  include(GoogleTest)
  add_executable(reversi_tests)
  target_link_libraries(reversi_tests PRIVATE reversi_core ${reversi_gtest})
  foreach(dir board ai display leaderboard console app)
    file(GLOB unit_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*_test.cpp)
    target_sources(reversi_tests PRIVATE ${unit_tests})
  endforeach()
  gtest_discover_tests(reversi_tests DISCOVERY_TIMEOUT 30)
else()
  message(STATUS "Unit tests: skipped, GoogleTest not found (Debian: libgtest-dev libgmock-dev)")
endif()
