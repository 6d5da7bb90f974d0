// TEMPORARY: empty wiring of the search area until unit1_search.cpp defines it.
#include "main_window/unit1.h"

void TForm1::ConnectSearch() {}
