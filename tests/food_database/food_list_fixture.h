#pragma once
// Shared by the food database tests: a temporary folder, files written byte
// for byte, and a FoodList of the test's own lines in place of the real one.
#include "food_database/food_list.h"
#include "platform/string_list.h"
#include "support/file_faults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline TStringList SortedList(const std::vector<std::string>& lines)
{
    TStringList list;
    list.SetSorted(true);
    for (const std::string& line : lines)
        list.Add(line);
    return list;
}

// Puts a sorted FoodList of the given lines in place for one test and
// releases it afterwards; the counters start at 0.
class FoodListFixture : public ::testing::Test {
protected:
    void UseFoodList(std::initializer_list<std::string> lines)
    {
        EditFormUnit::FoodList = std::make_unique<TStringList>(SortedList(lines));
    }
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        UseFoodList({});
        EditFormUnit::AddedCount = 0;
        EditFormUnit::RejectedCount = 0;
    }
    void TearDown() override
    {
        file_faults::Clear();
        EditFormUnit::FoodList.reset();
        EditFormUnit::AddedCount = 0;
        EditFormUnit::RejectedCount = 0;
    }
    std::string PathOf(const std::string& name) const
    {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = PathOf(name);
        WriteBytes(path, bytes);
        return path;
    }
    std::vector<std::string> FoodLines() const { return EditFormUnit::FoodList->Lines(); }

    QTemporaryDir folder;
};
