# The unit tests: every *_test.cpp beside the code it tests, in one GoogleTest binary.
# Needs GoogleTest: an installed one, or its sources (REVERSI_GOOGLETEST_SOURCE; Debian's
# googletest package puts them in /usr/src/googletest), which is how a Windows build made on
# Linux gets one. Without it the unit tests are skipped, or, when the tests were asked for
# (reversi_tests_required), configuring stops and says what to install.
set(REVERSI_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources, built with the tests when no installed GoogleTest fits this build")
# An installed GoogleTest was built against the system's C++ library; a build with another one
# needs GoogleTest built from its sources too.
option(REVERSI_GOOGLETEST_FROM_SOURCE "Build GoogleTest from REVERSI_GOOGLETEST_SOURCE even when one is installed"
       ${reversi_other_cxx_library})
if(NOT REVERSI_GOOGLETEST_FROM_SOURCE)
  find_package(GTest QUIET)
endif()
if(NOT GTest_FOUND AND NOT CMAKE_DISABLE_FIND_PACKAGE_GTest
   AND EXISTS ${REVERSI_GOOGLETEST_SOURCE}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${REVERSI_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)  # GoogleTest 1.11 and later name them so themselves
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  set(GTest_FOUND TRUE)
endif()
if(reversi_tests_required AND NOT GTest_FOUND)
  message(FATAL_ERROR "The tests need GoogleTest and GoogleMock: install them (Debian: "
                      "libgtest-dev libgmock-dev) or configure without -DBUILD_TESTING=ON.")
endif()

if(GTest_FOUND)
  # CMake before 3.20 names the targets of its own GoogleTest module differently. The main is
  # our own (tests/support/test_main.cpp): a test that ends the process early fails there.
  if(TARGET GTest::gtest)
    set(reversi_gtest GTest::gtest)
  else()
    set(reversi_gtest GTest::GTest)
  endif()
  include(GoogleTest)
  add_executable(reversi_tests)
  target_link_libraries(reversi_tests PRIVATE reversi_core ${reversi_gtest})
  # A test of one platform's piece is named *_posix_test.cpp or *_windows_test.cpp.
  if(WIN32)
    set(platform windows)
    set(other_platform posix)
  else()
    set(platform posix)
    set(other_platform windows)
  endif()
  target_sources(reversi_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp
                 ${CMAKE_SOURCE_DIR}/tests/support/failing_allocations.cpp
                 ${CMAKE_SOURCE_DIR}/tests/support/platform_${platform}.cpp)
  foreach(dir board ai display leaderboard dialogue encoding terminal terminal/streams terminal/screen terminal/input
              terminal/question terminal/speech terminal/hold
              terminal/answers app)
    file(GLOB unit_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*_test.cpp)
    list(FILTER unit_tests EXCLUDE REGEX "_${other_platform}_test\\.cpp$")
    target_sources(reversi_tests PRIVATE ${unit_tests})
  endforeach()
  if(TARGET wine_prefix)
    # Listed and run under wine, in the build's own prefix, with the one server of the run.
    add_dependencies(reversi_tests wine_prefix)
    gtest_discover_tests(reversi_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED wine)
  else()
    # Each takes milliseconds: the timeout only ends one that hangs.
    gtest_discover_tests(reversi_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 300)
  endif()
else()
  message(STATUS "Unit tests: skipped, GoogleTest not found (Debian: libgtest-dev libgmock-dev)")
endif()
