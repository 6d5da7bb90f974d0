/*
 * Turns a picture into a palette with one index per pixel, compresses the indices with LZW and
 * writes the result as a GIF87a file. Index chooses the colours for both public functions:
 * Quantized paints them back into an image, while Write passes the indices through Compress and
 * CodeWriter. Write builds the whole file in memory and opens the target last, so a picture it
 * refuses leaves an existing file as it was.
 */
#include "gif87a_writer.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace gif87a {

namespace {

constexpr int kMinCodeSize = 8;
// Codes 0 to 255 stand for single indices, 256 clears the table and 257 ends the data, so strings
// get codes from 258 on. With 4096 codes in all, none needs more than 12 bits.
constexpr int kClearCode = 1 << kMinCodeSize;
constexpr int kEndCode = kClearCode + 1;
constexpr int kMaxCodes = 4096;

struct Indexed {
    std::vector<QRgb> palette;     // at most 256 colours
    std::vector<uint8_t> indices;  // one per pixel, row by row
};

// Squared distance with green weighted most and blue least. The largest value is 9 * 255 * 255 =
// 585225, well within an int.
int Distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Exact when the picture holds at most 256 colours; otherwise the 256 most
// frequent colours at 5 bits a channel, each the mean of what fell into it,
// and every pixel takes the nearest of them.
Indexed Index(const QImage& source)
{
    // The conversion gives every picture 32-bit pixels, so that the rows can be read as QRgb
    // below.
    const QImage picture = source.convertToFormat(QImage::Format_RGB32);
    const int width = picture.width();
    const int height = picture.height();
    Indexed out;
    // The cast comes before the product, so the multiplication is done in size_t and not in int.
    out.indices.resize(static_cast<size_t>(width) * height);

    // Used first as a set of the colours seen, then as a map from colour to palette index. The
    // 257th colour ends both loops, since the exact way is then ruled out.
    QHash<QRgb, int> exact;
    for (int y = 0; y < height && exact.size() <= 256; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width && exact.size() <= 256; ++x)
            exact.insert(row[x] | 0xff000000u, 0);
    }
    if (exact.size() <= 256) {
        for (auto it = exact.begin(); it != exact.end(); ++it) {
            it.value() = static_cast<int>(out.palette.size());
            out.palette.push_back(it.key());
        }
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < width; ++x)
                out.indices[static_cast<size_t>(y) * width + x] =
                    static_cast<uint8_t>(exact.value(row[x] | 0xff000000u));
        }
        return out;
    }

    // Joins the top 5 bits of each channel into a number from 0 to 32767. Red 200, green 100, blue
    // 50 give 25, 12 and 6, so bucket 25 * 1024 + 12 * 32 + 6 = 25990.
    auto bucketOf = [](QRgb c) {
        return ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
    };
    struct Bucket {
        // The sums are 64 bits wide because 255 times the pixel count of a large picture passes 32
        // bits.
        int64_t count = 0, red = 0, green = 0, blue = 0;
    };
    std::vector<Bucket> buckets(1 << 15);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            Bucket& b = buckets[bucketOf(row[x])];
            ++b.count;
            b.red += qRed(row[x]);
            b.green += qGreen(row[x]);
            b.blue += qBlue(row[x]);
        }
    }
    std::vector<int> used;
    for (int i = 0; i < static_cast<int>(buckets.size()); ++i)
        if (buckets[i].count > 0)
            used.push_back(i);
    // The sort is stable, so buckets with equal counts stay in the order of their numbers and the
    // choice at the cut to 256 is repeatable.
    std::stable_sort(used.begin(), used.end(),
                     [&](int a, int b) { return buckets[a].count > buckets[b].count; });
    used.resize(std::min<size_t>(used.size(), 256));
    for (int i : used) {
        const Bucket& b = buckets[i];
        out.palette.push_back(qRgb(static_cast<int>(b.red / b.count),
                                   static_cast<int>(b.green / b.count),
                                   static_cast<int>(b.blue / b.count)));
    }
    // Palette index found for each bucket, -1 until it is first needed. The search runs once per
    // bucket instead of once per pixel, with the bucket's mean standing for all its pixels. A
    // bucket that is itself in the palette finds its own colour at distance 0.
    std::vector<int> nearest(buckets.size(), -1);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int bucket = bucketOf(row[x]);
            if (nearest[bucket] < 0) {
                // The count cannot be 0 here, because the present pixel was counted in this bucket
                // above.
                const Bucket& b = buckets[bucket];
                const QRgb mean =
                    qRgb(static_cast<int>(b.red / b.count), static_cast<int>(b.green / b.count),
                         static_cast<int>(b.blue / b.count));
                int best = 0;
                int bestDistance = std::numeric_limits<int>::max();
                for (int p = 0; p < static_cast<int>(out.palette.size()); ++p) {
                    const int d = Distance(mean, out.palette[p]);
                    // On a tie the earlier entry stays, which is the one from the fuller bucket.
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = p;
                    }
                }
                nearest[bucket] = best;
            }
            out.indices[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(nearest[bucket]);
        }
    }
    return out;
}

// Codes of a growing width, least significant bit first, cut into
// sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    // The code must fit in width bits. At most 7 bits wait between calls, so a 12-bit code needs
    // at most 19 of the 32. Put(256, 9) on an empty writer sends the byte 0x00 and keeps one set
    // bit; Put(5, 9) then makes 5 * 2 + 1 = 11, sends 0x0b and keeps two zero bits.
    void Put(int code, int width)
    {
        bits_ |= static_cast<uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<uint8_t>(bits_ & 0xff));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // Fills the last byte up with zero bits and gives the buffer away, so it belongs after the
    // last Put.
    std::vector<uint8_t> Finish()
    {
        if (count_ > 0)
            bytes_.push_back(static_cast<uint8_t>(bits_ & 0xff));
        bits_ = 0;
        count_ = 0;
        return std::move(bytes_);
    }

private:
    uint32_t bits_ = 0;
    int count_ = 0;
    std::vector<uint8_t> bytes_;
};

// LZW: prefix is the code of the longest known string that ends at the present index. While the
// table knows the string with the next index added, prefix grows; otherwise its code goes out and
// the longer string gets a new code. The indices 7 7 7 7 give the codes 256, 7, 258, 7, 257, where
// 258 stands for "7 7". An entry of 0 means no such string, which works because new codes start at
// 258.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& indices)
{
    CodeWriter writer;
    // next[code * 256 + byte]: the code of that string followed by that byte.
    std::vector<uint16_t> table(static_cast<size_t>(kMaxCodes) * 256, 0);
    int width = kMinCodeSize + 1;
    int nextCode = kEndCode + 1;
    writer.Put(kClearCode, width);
    // Without this branch the read of indices[0] below would go past the end.
    if (indices.empty()) {
        writer.Put(kEndCode, width);
        return writer.Finish();
    }
    int prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const int byte = indices[i];
        uint16_t& entry = table[static_cast<size_t>(prefix) * 256 + byte];
        if (entry != 0) {
            prefix = entry;
            continue;
        }
        writer.Put(prefix, width);
        // For example, handing out code 512 raises nextCode to 513, and the following code is
        // written with 10 bits. The reader adds each string one code later than the writer, hence
        // the test with > and not >=.
        if (nextCode < kMaxCodes) {
            entry = static_cast<uint16_t>(nextCode++);
            // The reader widens its codes once the table holds a code that
            // the present width cannot name.
            if (nextCode > (1 << width) && width < 12)
                ++width;
        } else {
            // The clear code still goes out at the old width; only after it do both sides start
            // again with 9 bits and an empty table.
            writer.Put(kClearCode, width);
            std::fill(table.begin(), table.end(), 0);
            width = kMinCodeSize + 1;
            nextCode = kEndCode + 1;
        }
        prefix = byte;
    }
    // The loop leaves the last string unwritten, even when there is only one index.
    writer.Put(prefix, width);
    writer.Put(kEndCode, width);
    return writer.Finish();
}

// Low byte first, as GIF stores its numbers: 300 goes out as 0x2c, 0x01. Only the low 16 bits are
// kept, so callers keep to 65535.
void PutWord(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

}  // namespace

QImage Quantized(const QImage& picture)
{
    const Indexed indexed = Index(picture);
    QImage out(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = indexed.palette[indexed.indices[static_cast<size_t>(y) * out.width() + x]];
    }
    return out;
}

bool Write(const QImage& picture, const QString& path)
{
    // Width and height are stored in two bytes each, which sets the limit of 65535.
    if (picture.isNull() || picture.width() > 0xffff || picture.height() > 0xffff)
        return false;
    const Indexed indexed = Index(picture);
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '7', 'a'};
    PutWord(out, picture.width());
    PutWord(out, picture.height());
    out.push_back(0xf7);  // a global table of 256 colours, 8 bits a primary
    out.push_back(0);     // background: colour 0
    out.push_back(0);     // no aspect ratio
    // The header byte above announces 256 entries, so a shorter palette is filled up with black.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < static_cast<int>(indexed.palette.size()) ? indexed.palette[i] : 0;
        out.push_back(static_cast<uint8_t>(qRed(c)));
        out.push_back(static_cast<uint8_t>(qGreen(c)));
        out.push_back(static_cast<uint8_t>(qBlue(c)));
    }
    out.push_back(0x2c);  // the one image, covering the whole screen
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, picture.width());
    PutWord(out, picture.height());
    out.push_back(0);  // not interlaced, no table of its own
    out.push_back(kMinCodeSize);
    const std::vector<uint8_t> data = Compress(indexed.indices);
    // Each sub-block is a length byte and up to 255 bytes of data: 600 bytes become blocks of 255,
    // 255 and 90. A length of 0 ends the data, and the loop never writes one itself.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t size = std::min<size_t>(255, data.size() - at);
        out.push_back(static_cast<uint8_t>(size));
        out.insert(out.end(), data.begin() + static_cast<ptrdiff_t>(at),
                   data.begin() + static_cast<ptrdiff_t>(at + size));
    }
    out.push_back(0);     // end of the image's data
    out.push_back(0x3b);  // end of the file

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const auto written =
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
    // QFile buffers what it is given, so a full count alone does not show that the bytes went out;
    // the flush brings a late error to light.
    return written == static_cast<qint64>(out.size()) && file.flush();
}

}  // namespace gif87a
