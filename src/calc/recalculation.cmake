target_sources(pluvexa_calc PRIVATE
  Recalculation.h Recalculation.cpp
  CalcReport.h CalcReport.cpp
  Conditions.h Conditions.cpp
  TableLookup.h TableLookup.cpp
  Interpolation.h Interpolation.cpp)
