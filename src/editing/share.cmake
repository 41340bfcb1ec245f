target_sources(pluvexa_editing PRIVATE ShareFormula.h ShareFormula.cpp)
