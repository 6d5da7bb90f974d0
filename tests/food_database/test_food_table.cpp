// The built-in food table: its size, order, row forms and distinct NAMEs, and
// the emptying of rows.
#include "food_database/Unit2.h"
#include "platform/ansi_compare.h"

#include <QResource>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Returns views into the row, so the row must outlive them. Empty fields are kept: n stars give n
// + 1 fields, and "a**b" gives "a", "" and "b".
std::vector<std::string_view> SplitFields(std::string_view row)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t star = row.find('*', start);
        fields.push_back(row.substr(start, star == std::string_view::npos ? star : star - start));
        if (star == std::string_view::npos)
            return fields;
        start = star + 1;
    }
}

bool AllDigits(std::string_view text)
{
    // all_of is true for an empty range, so the test for empty is what keeps "" from passing as a
    // number.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with at most one ".", digits on both sides of it, no leading zero
// before a digit, no trailing zero after the point.
bool IsTableDecimal(std::string_view text)
{
    std::size_t point = text.find('.');
    // Without a point, find returns npos and substr takes the whole text.
    std::string_view whole = text.substr(0, point);
    // "0" and "0.5" pass, "05" does not: a leading zero is allowed only when it is the whole part
    // by itself.
    if (!AllDigits(whole) || (whole.size() > 1 && whole.front() == '0'))
        return false;
    if (point == std::string_view::npos)
        return true;
    std::string_view fraction = text.substr(point + 1);
    // Also catches a second point, since "1.2.3" leaves "2.3" as its fraction. For "1." the
    // fraction is empty and AllDigits answers first, so back() is never called on an empty view.
    return AllDigits(fraction) && fraction.back() != '0';
}

// CALORIES take this form: "0" passes, while "069" and "6.5" do not.
bool IsWholeNumber(std::string_view text)
{
    return AllDigits(text) && !(text.size() > 1 && text.front() == '0');
}

bool HasEdgeBlank(std::string_view field)
{
    return !field.empty() && (field.front() == ' ' || field.back() == ' ');
}

// Collects the rows as strings of their own, so views made by SplitFields stay valid as long as
// the returned vector is kept unchanged.
std::vector<std::string> AllRows()
{
    std::vector<std::string> rows;
    for (int i = 0; i < Unit2::BuiltInFoodTableCount(); ++i)
        rows.push_back(Unit2::BuiltInFoodTableRow(i));
    return rows;
}

// The table is shared by the whole program and EmptyBuiltInFoodTableRow changes it. Refilling on
// both sides keeps a test from seeing rows emptied elsewhere and from leaving its own behind.
class BuiltInFoodTable : public ::testing::Test {
protected:
    void SetUp() override { Unit2::RefillBuiltInFoodTable(); }
    void TearDown() override { Unit2::RefillBuiltInFoodTable(); }
};

TEST_F(BuiltInFoodTable, HoldsFiveThousandNineHundredNinetyNineRowsInStrictOrder)
{
    ASSERT_EQ(Unit2::BuiltInFoodTableCount(), 5999);
    const std::vector<std::string> rows = AllRows();
    ASSERT_FALSE(rows[0].empty());
    EXPECT_TRUE(rows[0].front() >= 'A' && rows[0].front() <= 'Z') << rows[0];
    // Each row must be strictly less than the next, so a repeated row fails as well. Comparing
    // neighbours is enough to prove the order of the whole table.
    for (std::size_t i = 1; i < rows.size(); ++i)
        ASSERT_LT(AnsiCompareText(rows[i - 1], rows[i]), 0)
            << "row " << i - 1 << ": " << rows[i - 1] << "\nrow " << i << ": " << rows[i];
}

TEST_F(BuiltInFoodTable, EveryRowIsAFullEntryInTheTableNumberForms)
{
    const std::vector<std::string> rows = AllRows();
    ASSERT_EQ(rows.size(), 5999u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row);
        // Read as unsigned, because a byte above 0x7F would be negative in a signed char and be
        // taken for a control character.
        for (unsigned char c : row)
            ASSERT_FALSE(c < 0x20 || c == 0x7F) << "control character";
        std::vector<std::string_view> fields = SplitFields(row);
        // Has to stop the test on failure, since the next lines read fields[0] to fields[4].
        ASSERT_EQ(fields.size(), 5u) << "exactly four '*'";
        std::string_view name = fields[0], amount = fields[1], measure = fields[2],
                         grams = fields[3], calories = fields[4];
        EXPECT_TRUE(name.front() >= 'A' && name.front() <= 'Z');
        EXPECT_LE(name.size(), 177u);
        EXPECT_FALSE(measure.empty());
        // "-" is what EntryLine writes for an empty MEASURE, so built-in rows are expected to name
        // a real one.
        EXPECT_NE(measure, "-");
        for (std::string_view field : fields)
            EXPECT_FALSE(HasEdgeBlank(field));
        EXPECT_TRUE(IsTableDecimal(amount));
        EXPECT_TRUE(IsTableDecimal(grams));
        // "0" is the only way to write zero that IsTableDecimal accepts, as "0.0" ends in a zero,
        // so comparing with this one text is enough.
        EXPECT_NE(grams, "0");
        EXPECT_NE(amount, "0");
        EXPECT_TRUE(IsWholeNumber(calories));
    }
}

TEST_F(BuiltInFoodTable, NoTwoNamesCompareEqual)
{
    const std::vector<std::string> rows = AllRows();
    std::vector<std::string_view> names;
    for (const std::string& row : rows)
        names.push_back(SplitFields(row)[0]);
    // The rows are ordered by their full text, so equal NAMEs need not be neighbours there.
    // Sorting the NAMEs alone with the same comparison brings them together, and one pass over
    // neighbours finds them.
    std::sort(names.begin(), names.end(),
              [](std::string_view a, std::string_view b) { return AnsiCompareText(a, b) < 0; });
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_NE(AnsiCompareText(names[i - 1], names[i]), 0) << names[i - 1] << " / " << names[i];
}

// An emptied row keeps its place, so the indexes of other rows do not shift. Only a refill brings
// its text back.
TEST_F(BuiltInFoodTable, EmptyingARowLeavesTheOthersAndTheCount)
{
    const int last = Unit2::BuiltInFoodTableCount() - 1;
    const std::string before = Unit2::BuiltInFoodTableRow(last - 1);
    const std::string row = Unit2::BuiltInFoodTableRow(last);
    Unit2::EmptyBuiltInFoodTableRow(last);
    EXPECT_TRUE(Unit2::BuiltInFoodTableRow(last).empty());
    EXPECT_EQ(Unit2::BuiltInFoodTableRow(last - 1), before);
    EXPECT_EQ(Unit2::BuiltInFoodTableCount(), last + 1);
    Unit2::EmptyBuiltInFoodTableRow(last);  // a second emptying changes nothing
    EXPECT_TRUE(Unit2::BuiltInFoodTableRow(last).empty());

    Unit2::RefillBuiltInFoodTable();
    EXPECT_EQ(Unit2::BuiltInFoodTableRow(last), row);
}

TEST_F(BuiltInFoodTable, RowsOutsideTheTableAreRefused)
{
    // The nearest index on either side of the valid range 0 to count - 1.
    for (int i : {-1, Unit2::BuiltInFoodTableCount()}) {
        EXPECT_THROW(Unit2::BuiltInFoodTableRow(i), std::out_of_range) << i;
        EXPECT_THROW(Unit2::EmptyBuiltInFoodTableRow(i), std::out_of_range) << i;
    }
}

// The table is indexed in place over the resource bytes; a compressed
// resource would have to be unpacked into a copy at start-up.
TEST_F(BuiltInFoodTable, IsStoredUncompressed)
{
    Unit2::BuiltInFoodTableCount();  // registers the resource
    QResource resource(QStringLiteral(":/builtin/food_table.txt"));
    ASSERT_TRUE(resource.isValid());
    EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
}

}  // namespace
