// TEMPORARY: empty wiring of the search area until unit1_search.cpp defines
// it (unit1_selection.cpp and unit1_tally.cpp define their own).
#include "main_window/unit1.h"

void TForm1::ConnectSearch() {}
