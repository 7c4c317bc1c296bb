target_compile_definitions(bench_videoinfo PRIVATE TINTLET_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
