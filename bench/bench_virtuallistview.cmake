# The list view benchmark measures the headless model.
target_link_libraries(${n} PRIVATE controls_model)
