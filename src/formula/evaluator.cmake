target_sources(pluvexa_formula PRIVATE UnitFormula.h UnitFormula.cpp)
