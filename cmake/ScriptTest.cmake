# What the CMake script tests (cmake -P, tests/install, tests/warnings) share: fail() reports a failed
# check and counts it, so that one run names every failure; the scratch folder WORK_DIR starts empty.
cmake_minimum_required(VERSION 3.25)

set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

file(REMOVE_RECURSE "${WORK_DIR}")
