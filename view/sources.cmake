# Paths relative to the project root.
set(VR_VIEW_CORE_SOURCES
  view/TGeometry.cpp
)
set(VR_VIEW_RENDER_SOURCES
  view/PixelOps.cpp
  view/TMapRenderer.cpp
  view/TMapSprites.cpp
  view/TMinimapRenderer.cpp
  view/TMinimapRulers.cpp
  view/TTerrainTiles.cpp
)
