add_executable(pluvexa-calc calc_main.cpp CalcCommand.h CalcCommand.cpp PluvexaFonts.h)
target_link_libraries(pluvexa-calc PRIVATE pluvexa_core Qt6::Gui pluvexa_storm_resource)
