# The font benchmark draws glyphs and opens the font chooser: it needs the wx controls.
target_link_libraries(${n} PRIVATE controls)
