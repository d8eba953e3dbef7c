# Pictures rendered at build time from checked-in SVGs by korvant_render_glyph
# (report/graphic/glyphs/), so that every program shows the same drawing at the size it needs.

# The suite's mark, for icons, window bands, the About page and the report's logo.
set(KORVANT_MARK_SVG ${PROJECT_SOURCE_DIR}/report/graphic/glyphs/KorvantMark.svg)

# Renders <svg> to <png> (a path in the build tree) at <width> x <height> pixels; a target that
# lists <png> among its sources or resources makes it.
function(korvant_render_svg_png svg png width height)
  get_filename_component(name ${png} NAME)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:korvant_render_glyph> ${svg} ${png} ${width} ${height}
    DEPENDS korvant_render_glyph ${svg}
    COMMENT "Rendering ${name}")
endfunction()
