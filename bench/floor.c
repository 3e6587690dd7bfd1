/* The floor for vorlind-chart: what any program must do to turn a quote file into its two
   pictures, and nothing else. Reads the quote file whole, then for each picture its
   colour indexes (640 x 350 bytes, made beforehand from vorlind-chart's own picture) and
   writes it as vorlind-chart does: the same filter, zlib settings and chunks, into a
   temporary file renamed over the picture. Statically linked.
   Usage: vorlind-floor QUOTES PALETTE.bin PRICE.idx PRICE.png FLOW.idx FLOW.png */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

enum { kWidth = 640, kHeight = 350 };

static unsigned char rows[(kWidth + 1) * kHeight];
static unsigned char png[(kWidth + 1) * kHeight + 4096];
static unsigned char indexes[kWidth * kHeight];
static z_stream z;

static size_t put_u32(unsigned char* at, uint32_t v) {
  at[0] = (unsigned char)(v >> 24), at[1] = (unsigned char)(v >> 16),
  at[2] = (unsigned char)(v >> 8), at[3] = (unsigned char)v;
  return 4;
}

/* A chunk of `length` bytes whose type stands at png + at: its length before, its CRC after. */
static size_t close_chunk(size_t at, size_t length) {
  put_u32(png + at - 4, (uint32_t)length);
  return at + 4 + length +
         put_u32(png + at + 4 + length, (uint32_t)crc32(0, png + at, (uInt)(length + 4)));
}

static int read_whole(const char* path, unsigned char* to, size_t size) {
  FILE* f = fopen(path, "rb");
  if (f == NULL) return 0;
  const size_t got = fread(to, 1, size, f);
  fclose(f);
  return got == size;
}

static int picture(const unsigned char* palette, const char* from, const char* path) {
  if (!read_whole(from, indexes, sizeof indexes)) return 0;
  unsigned char* to = rows;
  for (int y = 0; y < kHeight; ++y) {
    const unsigned char* row = indexes + y * kWidth;
    *to++ = y == 0 ? 0 : 2;
    if (y == 0)
      for (int x = 0; x < kWidth; ++x) to[x] = row[x] & 15;
    else
      for (int x = 0; x < kWidth; ++x)
        to[x] = (unsigned char)((row[x] & 15) - (row[x - kWidth] & 15));
    to += kWidth;
  }
  size_t at = 8;
  memcpy(png, "\x89PNG\r\n\x1a\n", 8);
  at += 4;
  memcpy(png + at, "IHDR", 4);
  put_u32(png + at + 4, kWidth);
  put_u32(png + at + 8, kHeight);
  memcpy(png + at + 12, "\x08\x03\x00\x00\x00", 5);
  at = close_chunk(at, 13) + 4;
  memcpy(png + at, "PLTE", 4);
  memcpy(png + at + 4, palette, 48);
  at = close_chunk(at, 48) + 4;
  memcpy(png + at, "IDAT", 4);
  if (deflateReset(&z) != Z_OK) return 0;
  z.next_in = rows, z.avail_in = sizeof rows;
  z.next_out = png + at + 4, z.avail_out = (uInt)(sizeof png - at - 16);
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) return 0;
  at = close_chunk(at, z.total_out) + 4;
  memcpy(png + at, "IEND", 4);
  at = close_chunk(at, 0);

  char temp[4096];
  if (snprintf(temp, sizeof temp, "%s.XXXXXX", path) >= (int)sizeof temp) return 0;
  const int fd = mkstemp(temp);
  if (fd < 0) return 0;
  FILE* out = fdopen(fd, "wb");
  const int ok = out != NULL && fwrite(png, 1, at, out) == at;
  if (out == NULL || fclose(out) != 0 || !ok || rename(temp, path) != 0) {
    remove(temp);
    return 0;
  }
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 7) return 2;
  static unsigned char quotes[1 << 21];
  FILE* f = fopen(argv[1], "rb");
  if (f == NULL) return 1;
  const size_t length = fread(quotes, 1, sizeof quotes, f);
  fclose(f);
  size_t lines = 0;
  for (const unsigned char* p = quotes;
       (p = memchr(p, '\n', length - (size_t)(p - quotes))) != NULL; ++p)
    ++lines;
  unsigned char palette[48];
  if (lines == 0 || !read_whole(argv[2], palette, sizeof palette)) return 1;
  if (deflateInit2(&z, 6, Z_DEFLATED, 15, 6, Z_RLE) != Z_OK) return 1;
  const int ok = picture(palette, argv[3], argv[4]) && picture(palette, argv[5], argv[6]);
  deflateEnd(&z);
  return ok ? 0 : 1;
}
