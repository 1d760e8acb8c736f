#pragma once
// The whole of a file a test reads back (a log, a point file a child process wrote).

#include <fstream>
#include <sstream>
#include <string>

// Empty when the file is not there (yet).
inline std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
