target_sources(pluvexa_ui PRIVATE
  StartupOptions.h PluvexaFonts.h InputFilter.h
  LastData.h LastData.cpp
  FixedRowDelegate.h FixedRowDelegate.cpp
  RepeatYearDelegate.h RepeatYearDelegate.cpp
  handlers_editing.cpp handlers_help.cpp handlers_update.cpp)
