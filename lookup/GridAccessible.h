#pragma once
// The lookup grid as assistive technology reads it: a table of the rows it shows, its columns
// headed by their titles, the current row selected; selecting a row makes it current, as a
// click does. The grid draws its cells itself, so they are made-up children of its interface.

namespace GridAccessible {

// Installs the grid's interface factory; once per process, later calls do nothing.
void install();

}
