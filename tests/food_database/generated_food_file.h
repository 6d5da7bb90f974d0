#pragma once
// Generated user food files for the tests that compare the fast reading with
// the plain way: held lines and file lines of new NAMEs, equal and end-piece
// NAMEs, beginnings, lines equal but for case and broken lines, picked at
// random from a seed.
#include <random>
#include <string>
#include <vector>

namespace generated_food_file {

inline const char* const kWords[] = {
    "Apple", "raw",     "cooked", "Bread",    "rye",       "crispbread", "Crackers", "whole",
    "milk",  "low fat", "Cheese", "cheddar",  "boiled",    "with salt",  "Beef",     "ground",
    "Pork",  "Ye",      "e",      "Rye",      "dried",     "frozen",     "Caf\xE9",  "CAF\xC9",
    "co-op", "fish",    "oil",    "Fish oil", "cod liver", "juice"};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string Name()
    {
        std::string name = kWords[Below(std::size(kWords))];
        for (int i = Below(4); i > 0; --i) {
            name += Below(2) ? ", " : " ";
            name += kWords[Below(std::size(kWords))];
        }
        return name;
    }

    std::string Recase(std::string text)
    {
        for (char& c : text) {
            if (Below(3) == 0) {
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
                else if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return text;
    }

    std::string Entry(const std::string& name)
    {
        static const char* const amounts[] = {"1", "0.5", ".25", "2.", "1.5", "12"};
        static const char* const measures[] = {"cup", "oz", "tbsp", "fl oz", "-"};
        return name + "*" + amounts[Below(6)] + "*" + measures[Below(5)] + "*" +
               std::to_string(1 + Below(500)) + (Below(4) ? "" : ".5") + "*" +
               std::to_string(Below(900));
    }

    static std::string NameOf(const std::string& line) { return line.substr(0, line.find('*')); }

    // One line of a user food file, of a kind picked at random, relative to
    // the held lines and to the lines already in the file.
    std::string FileLine(const std::vector<std::string>& held, const std::vector<std::string>& file)
    {
        const std::string heldName = NameOf(held[Below(held.size())]);
        switch (Below(9)) {
        case 0:
            return Entry(Name());  // most likely new
        case 1:
            return Entry(Recase(heldName));  // equal NAME
        case 2:
            return Entry(Recase(heldName.substr(Below(heldName.size()))));  // end piece
        case 3:
            return Entry(heldName.substr(0, 1 + Below(heldName.size())));  // beginning
        case 4:
            return Entry(Name() + " " + heldName);  // continues a held NAME in front
        case 5:
            return file.empty() ? Entry(Name()) : Recase(file[Below(file.size())]);
        case 6:
            return file.empty() ? Entry(Name()) : Entry(NameOf(file[Below(file.size())]));
        case 7: {
            static const char* const bad[] = {
                "",           "*",           "x*1*cup*1",     "x*1*cup*1*",     "x*1*c*p*1*1",
                "*1*cup*1*1", "x*.*cup*1*1", "x*1*cup*1*1.5", "x*1..2*cup*1*1", "x*1**1*1"};
            return bad[Below(std::size(bad))];
        }
        default:
            return Recase(held[Below(held.size())]);  // a held line itself
        }
    }

    std::string LineEnd()
    {
        static const char* const ends[] = {"\r\n", "\n", "\r"};
        return ends[Below(3)];
    }

private:
    std::mt19937 random_;
};

}  // namespace generated_food_file
