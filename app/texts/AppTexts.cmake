# Program texts: one filler per data file, generated at build time.
# Included from app/CMakeLists.txt; appends the sources to app_text_sources.
# Numbers are program text numbers (catalogue id 938 + N), 0..92.
set(app_text_dir ${CMAKE_CURRENT_SOURCE_DIR}/texts)
set(app_text_gen_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${app_text_gen_dir})
set(app_text_sources)
tintlet_text_filler(app_text_sources
  INPUT ${app_text_dir}/neutral.txt OUTPUT ${app_text_gen_dir}/AppTextsNeutral.cpp
  FUNCTION SetAppFixedTexts INCLUDE app/u_lang.h BASE MIN 1 MAX 26)
tintlet_text_filler(app_text_sources
  INPUT ${app_text_dir}/en.txt OUTPUT ${app_text_gen_dir}/AppTextsEN.cpp
  FUNCTION FillAppTextsEN INCLUDE app/u_lang.h BASE MIN 0 MAX 92 EXCLUDE 1-26)
# Korean translates only the texts added later.
foreach(code DE DA PTBR ES ZHSIMP FR RU NL IT JA SR PL AR KO)
  string(TOLOWER ${code} file)
  tintlet_text_filler(app_text_sources
    INPUT ${app_text_dir}/${file}.txt OUTPUT ${app_text_gen_dir}/AppTexts${code}.cpp
    FUNCTION FillAppTexts${code} INCLUDE app/u_lang.h BASE MIN 0 MAX 92 EXCLUDE 1-26
    REFERENCE ${app_text_dir}/en.txt COVERAGE ${app_text_dir}/coverage.txt LANGUAGE ${file})
endforeach()
