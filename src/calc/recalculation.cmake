target_sources(pluvexa_calc PRIVATE Recalculation.h Recalculation.cpp)
