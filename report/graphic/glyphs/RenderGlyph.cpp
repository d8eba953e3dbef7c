// Renders a checked-in SVG glyph into a PNG of the given size (a build step; no window system).
// Usage: korvant_render_glyph <source.svg> <target.png> <width> <height>.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: korvant_render_glyph <source.svg> <target.png> <width> <height>\n");
    return 2;
  }
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  if (width <= 0 || height <= 0 || width > 1024 || height > 1024) {
    std::fprintf(stderr, "korvant_render_glyph: bad size %s x %s\n", argv[3], argv[4]);
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "korvant_render_glyph: cannot read %s\n", argv[1]);
    return 1;
  }
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
  }
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "korvant_render_glyph: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
