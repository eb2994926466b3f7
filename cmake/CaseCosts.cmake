# Read by ctest (the test include files of feedsuite_discover_tests, cmake/FeedSuite.cmake) with
#   CASE_COSTS  the costs a test program's folder gave its long cases (feedsuite_test_costs): pairs
#               <regular expression>;<seconds>, a case's full name matched against each in turn.
# feedsuite_case_cost(<case> <out>): the seconds of the first pair whose expression the case's full name
# (Suite.Case, Instance/Suite.Case/param) matches, "" for none.
function(feedsuite_case_cost case out)
  set(cost "")
  set(costs ${CASE_COSTS})
  while(costs)
    list(POP_FRONT costs regex seconds)
    if(case MATCHES "${regex}")
      set(cost "${seconds}")
      break()
    endif()
  endwhile()
  set(${out} "${cost}" PARENT_SCOPE)
endfunction()
