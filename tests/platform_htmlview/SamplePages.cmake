# The sample guide's pages through the program's page conversion, for the HTML view's demo, its
# tests on real pages and its benchmark; included by the tests and the benchmarks alike.
if(NOT TARGET htmlview_sample_pages AND TARGET platform_htmlview AND TARGET nomva_pages AND TARGET sample_guide)
  add_library(htmlview_sample_pages STATIC ${CMAKE_CURRENT_LIST_DIR}/SampleGuidePages.cpp)
  target_include_directories(htmlview_sample_pages PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(htmlview_sample_pages PUBLIC nomva_pages platform_gdi)
  add_dependencies(htmlview_sample_pages sample_guide)
endif()
