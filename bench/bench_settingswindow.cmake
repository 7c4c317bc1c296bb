# The settings window benchmark links what a program links.
target_link_libraries(${n} PRIVATE Tintlet::framework)
