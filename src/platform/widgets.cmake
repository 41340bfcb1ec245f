target_sources(pluvexa_platform_ui PRIVATE
  widgets/BalloonHint.h widgets/BalloonHint.cpp
  widgets/QtPrompter.h widgets/QtPrompter.cpp
  widgets/QtDesktopOpener.h widgets/QtDesktopOpener.cpp)
