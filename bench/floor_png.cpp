// The floor for the batch tool: start, write one 640 x 350 indexed PNG, end.
#include <png.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) return 1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so a failure in any call below ends the
  // program with status 1.
  if (setjmp(png_jmpbuf(png))) return 1;
  png_init_io(png, out);
  png_set_IHDR(png, info, 640, 350, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16] = {};
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  // One row of index 0 serves for all 350 lines, so preparing pixels costs next to nothing.
  std::vector<png_byte> row(640, 0);
  for (int y = 0; y < 350; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at fclose, so its result decides the status.
  return std::fclose(out) == 0 ? 0 : 1;
}
