target_sources(pluvexa_update_ui PRIVATE UnitUpdate.h UnitUpdate.cpp)
