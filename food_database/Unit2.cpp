#include "food_database/Unit2.h"

#include <QByteArray>
#include <QResource>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// The resource lives in a static library: naming its initialiser here links it
// in and registers it. Q_INIT_RESOURCE must stand outside any namespace.
static void RegisterFoodTableResource()
{
    Q_INIT_RESOURCE(food_table);
}

namespace Unit2 {
namespace {

constexpr const char* kResourcePath = ":/builtin/food_table.txt";

struct Table {
    QByteArray unpacked;  // used only if the resource was stored compressed
    std::vector<std::string_view> shipped;
    // One flag a row, set once the row has been emptied.
    std::vector<bool> emptied;
};

// One row per line; lines end in LF, the last line needs none. The index is
// made exactly as long as the table.
void IndexRows(Table& table, const char* data, std::size_t size)
{
    const char* end = data + size;
    std::size_t count = 0;
    for (const char* line = data; line < end; ++count) {
        const char* lf = static_cast<const char*>(std::memchr(line, '\n', end - line));
        line = lf ? lf + 1 : end;
    }
    table.shipped.reserve(count);
    const char* line = data;
    while (line < end) {
        const char* lf = static_cast<const char*>(std::memchr(line, '\n', end - line));
        const char* lineEnd = lf ? lf : end;
        table.shipped.emplace_back(line, lineEnd - line);
        line = lineEnd + 1;
    }
    table.emptied.assign(table.shipped.size(), false);
}

Table& TheTable()
{
    static Table table = [] {
        Table built;
        RegisterFoodTableResource();
        QResource resource(QString::fromLatin1(kResourcePath));
        if (!resource.isValid())
            throw std::runtime_error("the built-in food table is missing");
        if (resource.compressionAlgorithm() == QResource::NoCompression) {
            IndexRows(built, reinterpret_cast<const char*>(resource.data()),
                      static_cast<std::size_t>(resource.size()));
        } else {
            built.unpacked = resource.uncompressedData();
            IndexRows(built, built.unpacked.constData(),
                      static_cast<std::size_t>(built.unpacked.size()));
        }
        return built;
    }();
    return table;
}

// The index of row i; throws std::out_of_range for an i outside the table.
std::size_t Row(const Table& table, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= table.shipped.size())
        throw std::out_of_range("built-in food row " + std::to_string(i) + " does not exist");
    return static_cast<std::size_t>(i);
}

}  // namespace

int BuiltInFoodTableCount()
{
    return static_cast<int>(TheTable().shipped.size());
}

std::string BuiltInFoodTableRow(int i)
{
    const Table& table = TheTable();
    const std::size_t row = Row(table, i);
    return table.emptied[row] ? std::string() : std::string(table.shipped[row]);
}

std::string_view ShippedBuiltInFoodTableRow(int i)
{
    const Table& table = TheTable();
    return table.shipped[Row(table, i)];
}

void EmptyBuiltInFoodTableRow(int i)
{
    Table& table = TheTable();
    table.emptied[Row(table, i)] = true;
}

void RefillBuiltInFoodTable()
{
    Table& table = TheTable();
    table.emptied.assign(table.shipped.size(), false);
}

}  // namespace Unit2
