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
    std::vector<std::string_view> rows;
};

// One row per line; lines end in LF, the last line needs none.
void IndexRows(Table& table, const char* data, std::size_t size)
{
    const char* end = data + size;
    const char* line = data;
    while (line < end) {
        const char* lf = static_cast<const char*>(std::memchr(line, '\n', end - line));
        const char* lineEnd = lf ? lf : end;
        table.shipped.emplace_back(line, lineEnd - line);
        line = lineEnd + 1;
    }
    table.rows = table.shipped;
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

std::string_view& Slot(int i)
{
    Table& table = TheTable();
    if (i < 0 || static_cast<std::size_t>(i) >= table.rows.size())
        throw std::out_of_range("built-in food row " + std::to_string(i) + " does not exist");
    return table.rows[static_cast<std::size_t>(i)];
}

}  // namespace

int BuiltInFoodTableCount()
{
    return static_cast<int>(TheTable().rows.size());
}

std::string BuiltInFoodTableRow(int i)
{
    return std::string(Slot(i));
}

std::string_view ShippedBuiltInFoodTableRow(int i)
{
    Slot(i);  // range check
    return TheTable().shipped[static_cast<std::size_t>(i)];
}

void EmptyBuiltInFoodTableRow(int i)
{
    Slot(i) = std::string_view();
}

void RefillBuiltInFoodTable()
{
    Table& table = TheTable();
    table.rows = table.shipped;
}

}  // namespace Unit2
